#include "engine/render/null_render_backend.h"

namespace engine {

void NullRenderBackend::begin_frame(const FrameView& view) {
    ++counts_.frames_begun;
    view_ = view;
    meshes_.clear();
    ui_rects_.clear();
    ui_images_.clear();
    ui_texts_.clear();
}

void NullRenderBackend::draw_mesh(const MeshDraw& draw) {
    ++counts_.meshes;
    meshes_.push_back(draw);
}

void NullRenderBackend::draw_ui_rect(const Rect& rect, const Color&) {
    ++counts_.ui_rects;
    ui_rects_.push_back(rect);
}

void NullRenderBackend::draw_ui_image(const UiImageDraw& draw) {
    ++counts_.ui_images;
    ui_images_.push_back(draw);
}

void NullRenderBackend::draw_ui_text(const UiTextDraw& draw) {
    ++counts_.ui_texts;
    ui_texts_.push_back(draw);
}

void NullRenderBackend::end_frame() {
    ++counts_.frames_ended;
}

}  // namespace engine
