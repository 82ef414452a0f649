#pragma once
// A backend that draws nothing and remembers what it was asked to draw in the
// current frame (and how many calls of each kind came overall), for tests and
// headless runs. The UI draws of a world canvas go to its own record, not to
// the screen's lists (the counts take in both).

#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
  public:
    struct Counts {
        int frames_begun = 0;
        int frames_ended = 0;
        int meshes = 0;
        int ui_rects = 0;
        int ui_images = 0;
        int ui_texts = 0;
        int world_canvases = 0;
    };

    // A canvas in the 3D view and its UI draws, in its own pixels.
    struct WorldCanvas {
        glm::mat4 canvas_to_world{1.0f};
        std::vector<Rect> rects;
        std::vector<UiImageDraw> images;
        std::vector<UiTextDraw> texts;
    };

    void begin_frame(const FrameView& view) override;
    void draw_mesh(const MeshDraw& draw) override;
    void draw_ui_rect(const Rect& rect, const Color& color) override;
    void draw_ui_image(const UiImageDraw& draw) override;
    void draw_ui_text(const UiTextDraw& draw) override;
    void begin_world_canvas(const glm::mat4& canvas_to_world) override;
    void end_world_canvas() override;
    void end_frame() override;

    const Counts& counts() const { return counts_; }
    // The draws of the frame begun last.
    const FrameView& view() const { return view_; }
    const std::vector<MeshDraw>& meshes() const { return meshes_; }
    const std::vector<Rect>& ui_rects() const { return ui_rects_; }
    const std::vector<UiImageDraw>& ui_images() const { return ui_images_; }
    const std::vector<UiTextDraw>& ui_texts() const { return ui_texts_; }
    const std::vector<WorldCanvas>& world_canvases() const { return world_canvases_; }

  private:
    Counts counts_;
    FrameView view_;
    std::vector<MeshDraw> meshes_;
    std::vector<Rect> ui_rects_;
    std::vector<UiImageDraw> ui_images_;
    std::vector<UiTextDraw> ui_texts_;
    std::vector<WorldCanvas> world_canvases_;
    bool in_world_canvas_ = false;
};

}  // namespace engine
