#include "packages/vehicle/input_mapping.h"

#include <algorithm>

#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

bool any_down(const std::vector<engine::Key>& keys, const engine::Input& state) {
    return std::ranges::any_of(keys, [&](engine::Key k) { return state.key_down(k); });
}

float axis(const std::vector<engine::Key>& negative, const std::vector<engine::Key>& positive,
           const engine::Input& state) {
    return (any_down(positive, state) ? 1.0f : 0.0f) - (any_down(negative, state) ? 1.0f : 0.0f);
}

// One of the keys went down this frame and none of them is still held from the
// frame before: a second key pressed while the first is held is no new push.
bool went_down(const std::vector<engine::Key>& keys, const engine::Input& state) {
    const auto held_before = [&](engine::Key k) {
        return state.key_down(k) && !state.key_pressed(k);
    };
    return std::ranges::any_of(keys, [&](engine::Key k) { return state.key_pressed(k); }) &&
           std::ranges::none_of(keys, held_before);
}

}  // namespace

DriverInput InputMapping::read(const engine::Input& keys) const {
    DriverInput in;
    in.throttle = axis(reverse, accelerate, keys);
    in.steer = axis(steer_left, steer_right, keys);
    in.handbrake = any_down(handbrake, keys);
    in.indicator_left = went_down(indicator_left, keys);
    in.indicator_right = went_down(indicator_right, keys);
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
