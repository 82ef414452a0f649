#pragma once
// The drawing seam: the frame walk submits what the active camera sees and the
// UI canvases to a backend. The null backend counts calls for tests; the
// window's GL backend draws them.

#include <glm/mat4x4.hpp>
#include <string>

#include "engine/core/color.h"
#include "engine/render/rect.h"
#include "engine/render/ui_draw.h"

namespace engine {

class Material;

// The camera of a frame. Without an active camera only the UI is drawn.
struct FrameView {
    bool has_camera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Color clear_color{0, 0, 0, 1};
    glm::vec2 viewport{0, 0};
};

struct MeshDraw {
    std::string mesh;  // "cube", "sphere", "plane", "cylinder", "wheel" or a content mesh
    size_t submesh = 0;
    const Material* material = nullptr;  // nullptr: the backend's fallback material
    glm::mat4 model{1.0f};
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    virtual void begin_frame(const FrameView& view) = 0;
    virtual void draw_mesh(const MeshDraw& draw) = 0;
    virtual void draw_ui_rect(const Rect& rect, const Color& color) = 0;
    virtual void draw_ui_image(const UiImageDraw& draw) = 0;
    virtual void draw_ui_text(const UiTextDraw& draw) = 0;
    virtual void end_frame() = 0;
};

}  // namespace engine
