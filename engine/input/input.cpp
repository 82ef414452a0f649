/*
 * Keeps the input state of one process-wide object and turns pointer changes into a queue for each
 * frame.
 */
#include "engine/input/input.h"

namespace engine {

Input& Input::current() {
    static Input input;
    return input;
}

void Input::begin_frame() {
    keys_before_ = keys_;
    // clear() keeps the capacity: an idle frame allocates nothing.
    pointer_events_.clear();
}

void Input::set_pointer_down(bool down) {
    // Repeating the current state queues nothing, so two downs in a row make one press.
    if (down == pointer_down_) return;
    pointer_down_ = down;
    pointer_events_.push_back({pointer_, down});
}

ControllerState* Input::controller(int32_t id) {
    for (ControllerState& c : controllers_)
        if (c.id == id) return &c;
    return nullptr;
}

void Input::clear() {
    *this = Input();
}

}  // namespace engine
