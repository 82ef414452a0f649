/*
 * Computes screen rectangles from anchors, pivot, position and size. compute_rect does the
 * arithmetic for one level, and screen_rect climbs the parents to find the rectangle to start
 * from.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

void RectTransform::describe(TypeInfo<RectTransform>& t) {
    t.field("anchor_min", &RectTransform::anchor_min_);
    t.field("anchor_max", &RectTransform::anchor_max_);
    t.field("pivot", &RectTransform::pivot_);
    t.field("anchored_position", &RectTransform::anchored_position_);
    t.field("size", &RectTransform::size_);
}

void RectTransform::set_anchors(const glm::vec2& min, const glm::vec2& max) {
    anchor_min_ = min;
    anchor_max_ = max;
}

// With a 1000x500 parent at the origin, default anchors, pivot and size and scale 2, the area is
// empty at (500, 250), the size is 200x200 and the corner lands at (400, 150).
Rect RectTransform::compute_rect(const Rect& parent, float scale) const {
    const glm::vec2 origin = parent.min();
    const glm::vec2 extent = parent.size();
    const glm::vec2 area_min = origin + anchor_min_ * extent;
    const glm::vec2 area_size = (anchor_max_ - anchor_min_) * extent;
    const glm::vec2 own_size = area_size + size_ * scale;
    const glm::vec2 pivot_point = area_min + area_size * pivot_ + anchored_position_ * scale;
    const glm::vec2 min = pivot_point - own_size * pivot_;
    return {min.x, min.y, own_size.x, own_size.y};
}

// Recurses through parent RectTransforms on each call, caching nothing, so the cost grows with
// depth.
Rect RectTransform::screen_rect() const {
    Canvas* canvas = Canvas::root_of(game_object());
    if (canvas && &canvas->game_object() == &game_object()) return canvas->screen_rect();
    const float scale = canvas ? canvas->scale_factor() : 1;
    Rect parent_rect =
        canvas ? canvas->screen_rect() : Rect{0, 0, Canvas::kDefaultWidth, Canvas::kDefaultHeight};
    for (const GameObject* p = game_object().parent(); p; p = p->parent()) {
        // The root canvas's rectangle is already in parent_rect.
        if (canvas && &canvas->game_object() == p) break;
        if (auto* rt = p->get_component<RectTransform>()) {
            parent_rect = rt->screen_rect();
            break;
        }
    }
    return compute_rect(parent_rect, scale);
}

}  // namespace engine
