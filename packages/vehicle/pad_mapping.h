#pragma once
// Game-controller driving: sticks and triggers as the car's inputs. The
// window reads the first controller into a PadState each frame and hands this
// frame's and the last frame's to PadMapping::read; the result joins the
// keyboard's through merge_driver_input.

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "packages/vehicle/input_mapping.h"

namespace vehicle {

enum class PadButton : uint8_t { South, East, West, North, LeftShoulder, RightShoulder };
inline constexpr size_t kPadButtonCount = 6;

struct PadState {
    float left_x = 0;         // -1 (left) to 1 (right)
    float left_trigger = 0;   // 0 to 1
    float right_trigger = 0;  // 0 to 1
    std::bitset<kPadButtonCount> buttons;

    PadState& press(PadButton b) {
        buttons.set(static_cast<size_t>(b));
        return *this;
    }
    bool down(PadButton b) const { return buttons.test(static_cast<size_t>(b)); }
};

struct PadMapping {
    // Sticks rest a little off centre; below this they read as 0.
    float dead_zone = 0.15f;
    PadButton handbrake = PadButton::South;
    PadButton indicator_left = PadButton::LeftShoulder;
    PadButton indicator_right = PadButton::RightShoulder;

    // Right trigger drives, left trigger reverses; the stick outside the dead
    // zone is rescaled so steering still reaches full lock.
    DriverInput read(const PadState& now, const PadState& before) const;
};

// Keyboard and controller together: the stronger throttle and steer win,
// either handbrake holds, either stalk push counts.
DriverInput merge_driver_input(const DriverInput& a, const DriverInput& b);

}  // namespace vehicle
