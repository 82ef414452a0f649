#pragma once
// A pressable UI element. A click runs the on_click bindings in order, then
// the listeners added by code, but only while the button's object is active
// in the hierarchy, the button is enabled and it is interactable.
//
// Hold controls (pedals, steering) bind on_press and on_release instead:
// a press runs the on_press bindings under the same condition as a click; a
// release runs the on_release bindings whatever the button's state, since a
// pedal held while its panel closes must still let go. UiPointer runs them
// when a finger comes down on the button and when that hold ends.
//
// Its look follows the pointer (UiPointer feeds hover and press): the first
// Image on the button's own object, its target graphic, is drawn with its
// colour multiplied by the tint of the button's state.

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/op_binding.h"

namespace engine {

class Image;

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

template <>
struct EnumNames<ButtonState> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"normal", 0}, {"highlighted", 1}, {"pressed", 2}, {"disabled", 3}};
    }
};

class Button : public Behaviour {
    ENGINE_COMPONENT(Button, Behaviour)
    static void describe(TypeInfo<Button>& t);

    using Listener = std::function<void()>;
    // Hears every click that runs, before its bindings (which may destroy
    // the button); a replay recorder takes the clicks down through it.
    using ClickObserver = std::function<void(Button&)>;
    static void set_click_observer(ClickObserver observer);

    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    std::vector<OpBinding>& on_click() { return on_click_; }
    const std::vector<OpBinding>& on_click() const { return on_click_; }
    std::vector<OpBinding>& on_press() { return on_press_; }
    const std::vector<OpBinding>& on_press() const { return on_press_; }
    std::vector<OpBinding>& on_release() { return on_release_; }
    const std::vector<OpBinding>& on_release() const { return on_release_; }

    // Returns an id for remove_listener.
    int add_listener(Listener listener);
    void remove_listener(int id);
    void remove_all_listeners() { listeners_.clear(); }

    bool can_click() const { return interactable_ && is_active_and_enabled(); }
    // Whether the click ran. A binding whose target is gone logs an error
    // and the others still run.
    bool click();
    // Whether the press ran.
    bool press();
    void release();

    // The pointer is over the button / holds it down while over it.
    void set_pointer_state(bool hovered, bool pressed);
    bool hovered() const { return hovered_; }
    // Not interactable wins over the pointer; a press shows only while the
    // pointer is still over the button.
    ButtonState state() const;

    const Color& normal_color() const { return normal_color_; }
    const Color& highlighted_color() const { return highlighted_color_; }
    const Color& pressed_color() const { return pressed_color_; }
    const Color& disabled_color() const { return disabled_color_; }
    const Color& tint() const;

    // The image whose colour the tint multiplies; nullptr when the object has none.
    const Image* target_graphic() const;
    // `image`'s colour as drawn: tinted when it is this button's target graphic
    // and the button is active and enabled.
    Color tinted(const Image& image) const;

  private:
    // Takes a copy: a binding may change the button's lists, or destroy the
    // button, while they run.
    static void invoke_all(std::vector<OpBinding> bindings);

    bool interactable_ = true;
    std::vector<OpBinding> on_click_;
    std::vector<OpBinding> on_press_;
    std::vector<OpBinding> on_release_;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_listener_id_ = 1;
    bool hovered_ = false;
    bool pressed_ = false;
    Color normal_color_{1, 1, 1, 1};
    Color highlighted_color_{0.96f, 0.96f, 0.96f, 1};
    Color pressed_color_{0.78f, 0.78f, 0.78f, 1};
    Color disabled_color_{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace engine
