/*
 * Runs a button's bindings and listeners and works out the colour its image is drawn with. A click
 * goes through can_click, the observer, the on_click bindings and then the code listeners; press
 * and release run only their own bindings. Separately, the flags from set_pointer_state decide
 * state(), which selects tint(), which tinted() multiplies into the image's colour.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

Button::ClickObserver& click_observer() {
    static Button::ClickObserver observer;
    return observer;
}

}  // namespace

// One observer serves all buttons: setting another replaces it, and an empty function turns
// observing off, since click() tests it first.
void Button::set_click_observer(ClickObserver observer) {
    click_observer() = std::move(observer);
}

void Button::describe(TypeInfo<Button>& t) {
    t.field("interactable", &Button::interactable_);
    t.field("on_click", &Button::on_click_);
    t.field("on_press", &Button::on_press_);
    t.field("on_release", &Button::on_release_);
    t.field("normal_color", &Button::normal_color_);
    t.field("highlighted_color", &Button::highlighted_color_);
    t.field("pressed_color", &Button::pressed_color_);
    t.field("disabled_color", &Button::disabled_color_);
    t.read_only<ButtonState>("state", &Button::state);
}

int Button::add_listener(Listener listener) {
    // Ids count up and are not reused within a button, so an old id cannot remove a listener added
    // later.
    const int id = next_listener_id_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Button::remove_listener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::invoke_all(std::vector<OpBinding> bindings) {
    for (const OpBinding& b : bindings) b.invoke();
}

bool Button::click() {
    if (!can_click()) return false;
    if (const ClickObserver& observer = click_observer()) observer(*this);
    // A copy, taken before any binding runs, for the same reason as invoke_all's.
    const auto listeners = listeners_;
    // From here on only the local copy is used, no member, because a binding may have destroyed
    // the button. A listener that a binding removes therefore still runs for this click.
    invoke_all(on_click_);
    for (const auto& [id, listener] : listeners)
        if (listener) listener();
    return true;
}

bool Button::press() {
    if (!can_click()) return false;
    invoke_all(on_press_);
    return true;
}

void Button::release() {
    invoke_all(on_release_);
}

void Button::set_pointer_state(bool hovered, bool pressed) {
    hovered_ = hovered;
    pressed_ = pressed;
}

ButtonState Button::state() const {
    if (!interactable_) return ButtonState::Disabled;
    // A press dragged off the button has pressed_ set but not hovered_, so it falls through to
    // Normal.
    if (pressed_ && hovered_) return ButtonState::Pressed;
    if (hovered_) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

const Color& Button::tint() const {
    switch (state()) {
        case ButtonState::Highlighted:
            return highlighted_color_;
        case ButtonState::Pressed:
            return pressed_color_;
        case ButtonState::Disabled:
            return disabled_color_;
        case ButtonState::Normal:
            break;
    }
    return normal_color_;
}

const Image* Button::target_graphic() const {
    return game_object().get_component<Image>();
}

Color Button::tinted(const Image& image) const {
    const Color& c = image.color();
    if (!is_active_and_enabled() || target_graphic() != &image) return c;
    const Color& t = tint();
    // Multiplied per channel, alpha included: a red of 0.5 under the default pressed tint of 0.78
    // is drawn as 0.39, and the default disabled tint halves the opacity.
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

}  // namespace engine
