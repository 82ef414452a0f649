/*
 * Records draw calls instead of rendering them. begin_frame empties the lists, the draw calls fill
 * them, and they stay readable after end_frame until the next begin_frame. UI draws go to the
 * newest world canvas while in_world_canvas_ is set, otherwise to the screen's lists.
 */
#include "engine/render/null_render_backend.h"

namespace engine {

void NullRenderBackend::begin_frame(const FrameView& view) {
    ++counts_.frames_begun;
    view_ = view;
    meshes_.clear();
    ui_rects_.clear();
    ui_images_.clear();
    ui_texts_.clear();
    world_canvases_.clear();
    // Must be false once the canvases are cleared, or the next UI draw would call back() on an
    // empty vector.
    in_world_canvas_ = false;
}

void NullRenderBackend::draw_mesh(const MeshDraw& draw) {
    ++counts_.meshes;
    meshes_.push_back(draw);
}

void NullRenderBackend::draw_ui_rect(const Rect& rect, const Color&) {
    ++counts_.ui_rects;
    (in_world_canvas_ ? world_canvases_.back().rects : ui_rects_).push_back(rect);
}

void NullRenderBackend::draw_ui_image(const UiImageDraw& draw) {
    ++counts_.ui_images;
    (in_world_canvas_ ? world_canvases_.back().images : ui_images_).push_back(draw);
}

void NullRenderBackend::draw_ui_text(const UiTextDraw& draw) {
    ++counts_.ui_texts;
    (in_world_canvas_ ? world_canvases_.back().texts : ui_texts_).push_back(draw);
}

void NullRenderBackend::begin_world_canvas(const glm::mat4& canvas_to_world) {
    ++counts_.world_canvases;
    // Added before the flag is set, so back() is this canvas for the UI draws that follow.
    world_canvases_.push_back({canvas_to_world, {}, {}, {}});
    in_world_canvas_ = true;
}

void NullRenderBackend::end_world_canvas() {
    in_world_canvas_ = false;
}

void NullRenderBackend::end_frame() {
    ++counts_.frames_ended;
    in_world_canvas_ = false;
}

}  // namespace engine
