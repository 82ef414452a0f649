/*
 * Reduces each list of bound keys to a single on or off, builds one frame's inputs from those, and
 * passes them to the car. The indicators alone look at the earlier state; the rest depend on the
 * current one.
 */
#include "packages/vehicle/input_mapping.h"

#include <algorithm>

#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

bool any_down(const std::vector<Key>& keys, const KeyState& state) {
    return std::any_of(keys.begin(), keys.end(), [&](Key k) { return state.down(k); });
}

float axis(const std::vector<Key>& negative, const std::vector<Key>& positive,
           const KeyState& state) {
    return (any_down(positive, state) ? 1.0f : 0.0f) - (any_down(negative, state) ? 1.0f : 0.0f);
}

// The list counts as one switch: with two keys bound, pressing the second while the first is held
// is no new push.
bool went_down(const std::vector<Key>& keys, const KeyState& now, const KeyState& before) {
    return any_down(keys, now) && !any_down(keys, before);
}

}  // namespace

KeyState& KeyState::press(Key key) {
    keys_.set(static_cast<size_t>(key));
    return *this;
}

KeyState& KeyState::release(Key key) {
    keys_.reset(static_cast<size_t>(key));
    return *this;
}

DriverInput InputMapping::read(const KeyState& now, const KeyState& before) const {
    DriverInput in;
    in.throttle = axis(reverse, accelerate, now);
    in.steer = axis(steer_left, steer_right, now);
    in.handbrake = any_down(handbrake, now);
    in.indicator_left = went_down(indicator_left, now, before);
    in.indicator_right = went_down(indicator_right, now, before);
    return in;
}

void apply_driver_input(VehicleController& car, const DriverInput& input) {
    car.set_throttle(input.throttle);
    car.set_steer(input.steer);
    car.set_handbrake(input.handbrake);
    // Called only on a push, while the three values above are set every time, zeros included, so
    // letting go of the keys clears them.
    if (input.indicator_left) car.indicator_left();
    if (input.indicator_right) car.indicator_right();
}

}  // namespace vehicle
