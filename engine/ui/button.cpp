#include "engine/ui/button.h"

namespace engine {

void Button::describe(TypeInfo<Button>& t) {
    t.field("interactable", &Button::interactable_);
    t.field("on_click", &Button::on_click_);
}

int Button::add_listener(Listener listener) {
    const int id = next_listener_id_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Button::remove_listener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

bool Button::click() {
    if (!can_click()) return false;
    // Copies: a binding or listener may change this button's lists, or
    // destroy the button, while the click runs.
    const std::vector<OpBinding> bindings = on_click_;
    const auto listeners = listeners_;
    for (const OpBinding& b : bindings) b.invoke();
    for (const auto& [id, listener] : listeners)
        if (listener) listener();
    return true;
}

}  // namespace engine
