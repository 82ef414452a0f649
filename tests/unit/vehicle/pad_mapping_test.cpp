/*
 * Checks how a gamepad's state becomes driver input, and how that input is joined with the
 * keyboard's. The mapping is given the current and the previous state on each read, so presses can
 * be told from holds without a world or a car.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "packages/vehicle/pad_mapping.h"

namespace vehicletest {
namespace {

using engine::ControllerState;
using engine::PadButton;
using vehicle::DriverInput;
using vehicle::PadMapping;

struct PadCase {
    const char* name;
    ControllerState pad;
    float throttle;
    float steer;
};

// Everything not named here, buttons included, keeps its default.
ControllerState pad(float x, float left_trigger, float right_trigger) {
    ControllerState p;
    p.left_x = x;
    p.left_trigger = left_trigger;
    p.right_trigger = right_trigger;
    return p;
}

TEST(PadMapping, SticksAndTriggersBecomeThrottleAndSteer) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Throttle is the right trigger less the left. A stick at 0.575 steering 0.5 fits a dead zone
    // of 0.15 with the rest stretched to full lock: (0.575 - 0.15) / 0.85 = 0.5. NaN counts as 0
    // and 7 is clamped to 1.
    const PadCase cases[] = {
        {"at rest", pad(0, 0, 0), 0, 0},
        {"inside the dead zone", pad(0.1f, 0, 0), 0, 0},
        {"full lock still reached", pad(-1, 0, 1), 1, -1},
        {"half way past the zone", pad(0.575f, 0, 0.5f), 0.5f, 0.5f},
        {"both triggers cancel", pad(0, 1, 1), 0, 0},
        {"reverse", pad(0, 0.8f, 0), -0.8f, 0},
        {"broken readings rest or clamp", pad(nan, nan, 7), 1, 0},
    };
    PadMapping mapping;
    for (const PadCase& c : cases) {
        DriverInput in = mapping.read(c.pad, ControllerState{});
        EXPECT_NEAR(in.throttle, c.throttle, 1e-5) << c.name;
        EXPECT_NEAR(in.steer, c.steer, 1e-5) << c.name;
    }
}

TEST(PadMapping, ShouldersPushTheStalkOncePerPress) {
    PadMapping mapping;
    ControllerState held;
    held.buttons.set(static_cast<size_t>(PadButton::LeftShoulder));
    held.buttons.set(static_cast<size_t>(PadButton::South));
    EXPECT_TRUE(mapping.read(held, ControllerState{}).indicator_left);
    // The same state before and now is a hold: the indicator stays quiet, while the handbrake
    // lasts as long as its button is down.
    EXPECT_FALSE(mapping.read(held, held).indicator_left);
    EXPECT_TRUE(mapping.read(held, held).handbrake);
    EXPECT_FALSE(mapping.read(held, ControllerState{}).indicator_right);
}

TEST(PadMapping, KeyboardAndPadTogetherTakeTheStrongerInput) {
    DriverInput keys{.throttle = 1, .steer = 0, .handbrake = false};
    DriverInput stick{.throttle = 0.3f, .steer = -0.6f, .handbrake = true, .indicator_right = true};
    DriverInput both = vehicle::merge_driver_input(keys, stick);
    EXPECT_FLOAT_EQ(both.throttle, 1);
    // Strength goes by size, not sign: a plain maximum of 0 and -0.6 would lose the stick's
    // steering. The switches are on if either side has them on.
    EXPECT_FLOAT_EQ(both.steer, -0.6f);
    EXPECT_TRUE(both.handbrake);
    EXPECT_TRUE(both.indicator_right);
    EXPECT_FALSE(both.indicator_left);
}

}  // namespace
}  // namespace vehicletest
