/*
 * Keeps one shared input state whose snapshot of the previous frame turns held keys into presses.
 */
#include "engine/input/input.h"

namespace engine {

Input& Input::current() {
    static Input input;
    return input;
}

void Input::begin_frame() {
    keys_before_ = keys_;
    pointer_down_before_ = pointer_down_;
}

ControllerState* Input::controller(int32_t id) {
    for (ControllerState& c : controllers_)
        if (c.id == id) return &c;
    return nullptr;
}

// Also drops the controllers, so pointers from controller() dangle afterwards.
void Input::clear() {
    *this = Input();
}

}  // namespace engine
