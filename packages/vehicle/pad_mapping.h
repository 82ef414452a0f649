#pragma once
// Game-controller driving: sticks and triggers as the car's inputs.
// PadMapping::read takes a controller's state this frame and the frame before
// (engine::Input keeps only the current one); the result joins the keyboard's
// through merge_driver_input.

#include "engine/input/input.h"
#include "packages/vehicle/input_mapping.h"

namespace vehicle {

struct PadMapping {
    // Sticks rest a little off centre; below this they read as 0.
    float dead_zone = 0.15f;
    engine::PadButton handbrake = engine::PadButton::South;
    engine::PadButton indicator_left = engine::PadButton::LeftShoulder;
    engine::PadButton indicator_right = engine::PadButton::RightShoulder;

    // Right trigger drives, left trigger reverses; the stick outside the dead
    // zone is rescaled so steering still reaches full lock.
    DriverInput read(const engine::ControllerState& now,
                     const engine::ControllerState& before) const;
};

// Keyboard and controller together: the stronger throttle and steer win,
// either handbrake holds, either stalk push counts.
DriverInput merge_driver_input(const DriverInput& a, const DriverInput& b);

}  // namespace vehicle
