/*
 * Turns the world's root canvases into draw calls, or into visits for any other caller. Each
 * canvas is walked depth first, parents before children, and the rectangle worked out for an
 * object becomes the parent rectangle of its children. Screen-space canvases go through
 * walk_canvases in sort order, while world-space ones are drawn one by one between the backend's
 * begin and end calls. Both use the same walk and per-object drawing.
 */
#include "engine/ui/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

class CanvasWalker {
  public:
    CanvasWalker(const Canvas& canvas, const UiObjectVisitor& visit)
        : scale_(canvas.scale_factor()), visit_(visit) {}

    void walk_root(const GameObject& root, const Rect& screen) {
        // The root gets the whole screen rectangle as it is; a RectTransform on it is not
        // consulted here.
        visit_(root, screen);
        for (const GameObject* child : root.children()) walk_object(*child, screen);
    }

  private:
    void walk_object(const GameObject& object, const Rect& parent_rect) {
        // Returning here skips the whole subtree, not just this object.
        if (!object.alive() || !object.active_in_hierarchy()) return;
        // A disabled canvas inside this one hides its part of the tree.
        if (auto* inner = object.get_component<Canvas>(); inner && !inner->enabled()) return;
        const RectTransform* rt = object.get_component<RectTransform>();
        // An object without a RectTransform passes its parent's rectangle on unchanged, so plain
        // grouping objects don't disturb the layout.
        const Rect rect = rt ? rt->compute_rect(parent_rect, scale_) : parent_rect;
        visit_(object, rect);
        for (const GameObject* child : object.children()) walk_object(*child, rect);
    }

    float scale_;
    // Held by reference, so the visitor must outlive the walker.
    const UiObjectVisitor& visit_;
};

void draw_object_elements(const GameObject& object, const Rect& rect, RenderBackend& backend) {
    const Button* button = object.get_component<Button>();
    for (const auto& c : object.components()) {
        if (!c->alive()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->enabled()) {
            UiImageDraw draw = image->draw_at(rect);
            // The button's tint replaces the colour of each enabled image on its own object; text
            // and child objects keep theirs.
            if (button) draw.color = button->tinted(*image);
            backend.draw_ui_image(draw);
        } else if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->enabled()) {
            backend.draw_ui_text(scaled_text(*text, object, rect));
        }
    }
}

// The enabled root canvases on active objects in one space, in creation order.
std::vector<const Canvas*> root_canvases(const World& world, bool world_space) {
    std::vector<const Canvas*> canvases;
    for (Component* c : world.components())
        if (auto* canvas = dynamic_cast<const Canvas*>(c);
            canvas && canvas->world_space() == world_space && canvas->is_active_and_enabled() &&
            canvas->is_root())
            canvases.push_back(canvas);
    return canvases;
}

void walk_canvas(const Canvas& canvas, const UiObjectVisitor& visit) {
    CanvasWalker(canvas, visit).walk_root(canvas.game_object(), canvas.screen_rect());
}

}  // namespace

// Text sizes are in reference pixels, like the layout: on a screen twice the
// reference the letters are twice as tall, so they keep fitting their rectangles.
UiTextDraw scaled_text(const Text& text, const GameObject& object, const Rect& rect) {
    UiTextDraw draw = text.draw_at(rect);
    const Canvas* canvas = Canvas::root_of(object);
    const float scale = canvas ? canvas->scale_factor() : 1;
    if (scale == 1) return draw;
    // A double holds this limit exactly, so the clamped value always fits the cast back to
    // int32_t. Size 14 at scale 1.5 becomes 21; size 1 at scale 0.3 rounds to 0 and is raised to
    // 1, so shrinking never makes visible text vanish. Sizes of zero or less stay as they are.
    constexpr double kLargest = std::numeric_limits<int32_t>::max();
    for (TextRun& run : draw.runs)
        if (run.style.size > 0)
            run.style.size = static_cast<int32_t>(
                std::clamp(std::round(run.style.size * static_cast<double>(scale)), 1.0, kLargest));
    return draw;
}

void walk_canvases(const World& world, const UiObjectVisitor& visit) {
    std::vector<const Canvas*> canvases = root_canvases(world, false);
    // Stable, so canvases with equal sort_order keep their creation order from frame to frame.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order() < b->sort_order();
    });
    for (const Canvas* canvas : canvases) walk_canvas(*canvas, visit);
}

void submit_canvases(const World& world, RenderBackend& backend) {
    walk_canvases(world, [&backend](const GameObject& object, const Rect& rect) {
        draw_object_elements(object, rect, backend);
    });
}

void submit_world_canvases(const World& world, RenderBackend& backend) {
    const UiObjectVisitor draw = [&backend](const GameObject& object, const Rect& rect) {
        draw_object_elements(object, rect, backend);
    };
    // Sort order is not applied here: these canvases are submitted in creation order.
    for (const Canvas* canvas : root_canvases(world, true)) {
        backend.begin_world_canvas(canvas->canvas_to_world());
        walk_canvas(*canvas, draw);
        backend.end_world_canvas();
    }
}

}  // namespace engine
