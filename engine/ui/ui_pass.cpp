#include "engine/ui/ui_pass.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

class CanvasDrawer {
  public:
    CanvasDrawer(const Canvas& canvas, RenderBackend& backend)
        : scale_(canvas.scale_factor()), backend_(backend) {}

    void draw_object(const GameObject& object, const Rect& parent_rect) {
        if (!object.alive() || !object.active_in_hierarchy()) return;
        // A disabled canvas inside this one hides its part of the tree.
        if (auto* inner = object.get_component<Canvas>(); inner && !inner->enabled()) return;
        const RectTransform* rt = object.get_component<RectTransform>();
        const Rect rect = rt ? rt->compute_rect(parent_rect, scale_) : parent_rect;
        draw_elements(object, rect);
        for (const GameObject* child : object.children()) draw_object(*child, rect);
    }

    void draw_elements(const GameObject& object, const Rect& rect) {
        for (const auto& c : object.components()) {
            if (!c->alive()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->enabled())
                backend_.draw_ui_image(image->draw_at(rect));
            else if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->enabled())
                backend_.draw_ui_text(text->draw_at(rect));
        }
    }

  private:
    float scale_;
    RenderBackend& backend_;
};

}  // namespace

void submit_canvases(const World& world, RenderBackend& backend) {
    std::vector<const Canvas*> canvases;
    for (Component* c : world.components())
        if (auto* canvas = dynamic_cast<const Canvas*>(c);
            canvas && canvas->is_active_and_enabled() && canvas->is_root())
            canvases.push_back(canvas);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order() < b->sort_order();
    });
    for (const Canvas* canvas : canvases) {
        CanvasDrawer drawer(*canvas, backend);
        const GameObject& root = canvas->game_object();
        drawer.draw_elements(root, canvas->screen_rect());
        for (const GameObject* child : root.children())
            drawer.draw_object(*child, canvas->screen_rect());
    }
}

}  // namespace engine
