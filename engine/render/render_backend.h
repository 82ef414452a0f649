#pragma once
// The drawing seam: the frame walk submits what the active camera sees (meshes
// and world-space canvases) and the screen's UI canvases to a backend. The
// null backend counts calls for tests; the window's GL backend draws them.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/color.h"
#include "engine/render/rect.h"
#include "engine/render/ui_draw.h"

namespace engine {

class Material;

// The scene's light, sky and fog (SceneLighting). These defaults are what a
// scene without one gets: a warm sun 50 degrees up, a soft blue sky and a
// light fog far away.
struct FrameLighting {
    // The way the sunlight travels, normalised: pitched 50 degrees down and
    // turned 30 degrees to the left of +Z (SceneLighting's default rotation).
    glm::vec3 sun_direction{-0.321394f, -0.766044f, 0.556670f};
    Color sun_color{1.0f, 0.94f, 0.82f, 1};
    float sun_intensity = 0.85f;
    Color ambient_color{0.46f, 0.5f, 0.56f, 1};
    Color sky_horizon_color{0.8f, 0.88f, 0.94f, 1};
    Color sky_zenith_color{0.36f, 0.6f, 0.88f, 1};
    Color fog_color{0.8f, 0.88f, 0.94f, 1};
    float fog_start = 150;  // metres from the camera
    float fog_end = 600;
    // Shadows fall within this many metres of the camera.
    float shadow_distance = 80;
    bool operator==(const FrameLighting&) const = default;
};

// The camera of a frame. Without an active camera only the UI is drawn.
struct FrameView {
    bool has_camera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 camera_position{0};
    float near_plane = 0.3f;
    float far_plane = 1000;
    Color clear_color{0, 0, 0, 1};
    glm::vec2 viewport{0, 0};
    FrameLighting lighting;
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
    // The UI draws between these two belong to a canvas in the 3D view: they
    // are in its pixels, which `canvas_to_world` takes to world space, and are
    // hidden by what stands in front of them. Only a frame with a camera shows
    // them; outside the pair UI draws go over the whole view.
    virtual void begin_world_canvas(const glm::mat4& canvas_to_world) = 0;
    virtual void end_world_canvas() = 0;
    virtual void end_frame() = 0;
};

}  // namespace engine
