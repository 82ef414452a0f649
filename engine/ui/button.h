#pragma once
// A pressable UI element. A click runs the on_click bindings in order, then
// the listeners added by code, but only while the button's object is active
// in the hierarchy, the button is enabled and it is interactable.

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/op_binding.h"

namespace engine {

class Button : public Behaviour {
    ENGINE_COMPONENT(Button, Behaviour)
    static void describe(TypeInfo<Button>& t);

    using Listener = std::function<void()>;

    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    std::vector<OpBinding>& on_click() { return on_click_; }
    const std::vector<OpBinding>& on_click() const { return on_click_; }

    // Returns an id for remove_listener.
    int add_listener(Listener listener);
    void remove_listener(int id);
    void remove_all_listeners() { listeners_.clear(); }

    bool can_click() const { return interactable_ && is_active_and_enabled(); }
    // Whether the click ran. A binding whose target is gone logs an error
    // and the others still run.
    bool click();

  private:
    bool interactable_ = true;
    std::vector<OpBinding> on_click_;
    std::vector<std::pair<int, Listener>> listeners_;
    int next_listener_id_ = 1;
};

}  // namespace engine
