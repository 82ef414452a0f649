#include "engine/ui/ui_pointer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pass.h"

namespace engine {

namespace {

bool rect_contains(const Rect& rect, glm::vec2 point) {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
           point.y < rect.y + rect.height;
}

bool takes_pointer(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->alive()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()))
            if (image->enabled() && image->raycast_target()) return true;
        if (auto* text = dynamic_cast<const Text*>(c.get()))
            if (text->enabled() && text->raycast_target()) return true;
        if (auto* button = dynamic_cast<const Button*>(c.get()); button && button->enabled())
            return true;
    }
    return false;
}

Button* button_of(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent())
        if (Button* b = o->get_component<Button>(); b && b->is_active_and_enabled()) return b;
    return nullptr;
}

}  // namespace

const GameObject* UiPointer::object_at(const World& world, glm::vec2 point) {
    const GameObject* top = nullptr;
    walk_canvases(world, [&top, point](const GameObject& object, const Rect& rect) {
        if (rect_contains(rect, point) && takes_pointer(object)) top = &object;
    });
    return top;
}

Button* UiPointer::button_at(const World& world, glm::vec2 point) {
    return button_of(object_at(world, point));
}

const GameObject* UiPointer::target() const {
    return target_.get();
}
Button* UiPointer::hovered() const {
    return hovered_.get();
}
Button* UiPointer::held() const {
    return held_.get();
}

void UiPointer::update(World& world, const Input& input, glm::vec2 screen_size) {
    Canvas::set_root_screen_sizes(world, screen_size);
    // The UI's origin is bottom-left, the window's top-left.
    const glm::vec2 point{input.pointer().x, screen_size.y - input.pointer().y};
    const GameObject* top = object_at(world, point);
    target_ = top;
    Button* over = button_of(top);

    const Ref<Button> let_go = end_hold(input);
    Ref<Button> pressed;
    if (input.pointer_pressed() && over && over->can_click()) held_ = pressed = over;
    Ref<Button> clicked;
    if (input.pointer_released() && let_go && let_go.get() == over) clicked = let_go;
    show_looks(over);
    // Last, and through refs: any binding may load a scene or destroy these
    // very buttons.
    if (Button* b = let_go.get()) b->release();
    if (Button* b = pressed.get()) b->press();
    if (Button* b = clicked.get()) b->click();
}

Ref<Button> UiPointer::end_hold(const Input& input) {
    Button* held = held_.get();
    // Down, not a new press, and the button still answers: the same finger
    // holds it. Asking "down" rather than waiting for the lift also lets go
    // when the lift came on a frame the UI was not handed the pointer.
    if (!held || (input.pointer_down() && !input.pointer_pressed() && held->can_click()))
        return nullptr;
    held_ = nullptr;
    return held;
}

void UiPointer::show_looks(Button* over) {
    Button* before = hovered_.get();
    if (before && before != over) before->set_pointer_state(false, false);
    if (over) over->set_pointer_state(true, held_.get() == over);
    hovered_ = over;
}

}  // namespace engine
