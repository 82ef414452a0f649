#include "engine/ui/ui_pointer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_drag_handler.h"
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

// The drag handlers on the button's object, each told in turn; a handler
// that ends its own object stops the round.
template <class Tell>
void tell_drag_handlers(const Ref<Button>& button, Tell tell) {
    if (!button) return;
    const auto& components = button->game_object().components();
    for (size_t i = 0; i < components.size() && button; ++i)
        if (components[i]->alive())
            if (auto* handler = dynamic_cast<PointerDragHandler*>(components[i].get()))
                tell(*handler);
}

// A hold ends: the button's release, then its drag handlers hear of it.
void let_go_of(const Ref<Button>& button) {
    if (!button) return;
    button->release();
    tell_drag_handlers(button, [](PointerDragHandler& h) { h.on_pointer_up(); });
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
    // Every press and lift of the frame in turn, each hit-tested where it
    // happened: a quick tap inside one frame is a press, a release and a click.
    for (const PointerEvent& event : input.pointer_events()) {
        const glm::vec2 at = to_ui(event.position, screen_size);
        Button* over = button_at(world, at);
        if (event.down)
            press_on(over, at);
        else
            lift_over(over);
    }
    // Still held: let go when the lift came on a frame the UI was not handed
    // the pointer, or the button can no longer be clicked.
    if (Button* held = held_.get(); held && (!input.pointer_down() || !held->can_click())) {
        const Ref<Button> let_go = held_;
        held_ = nullptr;
        let_go_of(let_go);
    }
    const glm::vec2 pointer = to_ui(input.pointer(), screen_size);
    tell_drag_handlers(held_, [pointer](PointerDragHandler& h) { h.on_pointer_drag(pointer); });
    const GameObject* top = object_at(world, pointer);
    target_ = top;
    show_looks(button_of(top));
}

glm::vec2 UiPointer::to_ui(glm::vec2 window_point, glm::vec2 screen_size) {
    // The UI's origin is bottom-left, the window's top-left.
    return {window_point.x, screen_size.y - window_point.y};
}

// The bindings run last, through refs: any of them may load a scene or
// destroy these very buttons.
void UiPointer::press_on(Button* over, glm::vec2 point) {
    // A lift this pointer never saw ends the old hold first.
    const Ref<Button> let_go = held_;
    held_ = nullptr;
    Ref<Button> pressed;
    if (over && over->can_click()) held_ = pressed = over;
    show_looks(over);
    let_go_of(let_go);
    if (Button* b = pressed.get()) b->press();
    tell_drag_handlers(pressed, [point](PointerDragHandler& h) { h.on_pointer_down(point); });
}

void UiPointer::lift_over(Button* over) {
    const Ref<Button> let_go = held_;
    held_ = nullptr;
    const bool clicks = let_go && let_go.get() == over;
    show_looks(over);
    let_go_of(let_go);
    if (clicks)
        if (Button* b = let_go.get()) b->click();
}

void UiPointer::show_looks(Button* over) {
    Button* before = hovered_.get();
    if (before && before != over) before->set_pointer_state(false, false);
    if (over) over->set_pointer_state(true, held_.get() == over);
    hovered_ = over;
}

}  // namespace engine
