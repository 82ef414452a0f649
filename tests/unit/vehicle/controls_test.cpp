/*
 * Checks how a driver's choices reach the car: the stored control scheme picks which canvas shows,
 * canvas buttons set the controller's inputs, and held keys pass through an input mapping to the
 * same inputs. The fixture builds three canvases and one car in its own world, while the chosen
 * scheme is static in VehicleSettings and outlives that world. No test here ticks the world, so
 * each expected change has to be visible as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/log.h"
#include "packages/vehicle/input_mapping.h"
#include "packages/vehicle/vehicle_control_canvas.h"
#include "packages/vehicle/vehicle_settings.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using engine::Key;
using vehicle::VehicleControlCanvas;
using vehicle::VehicleController;
using vehicle::VehicleSettings;

class Controls : public VehicleTest {
  protected:
    Controls() {
        // The scheme is shared by the whole process, so it is set before the canvases are built,
        // whatever an earlier test chose.
        VehicleSettings::set_control_scheme(VehicleSettings::kTouchButtons);
        engine::GameObject* root = world.create_object("Controls");
        for (size_t i = 0; i < canvases.size(); ++i)
            canvases[i] = world.create_object("Scheme" + std::to_string(i), root);
        controls = root->add_component<VehicleControlCanvas>();
        controls->touch_buttons = canvases[0];
        controls->tilt = canvases[1];
        controls->steering_wheel = canvases[2];
        // Made in code, the canvases are named after on_enable; the content
        // loader names them before.
        controls->show_scheme();
        // The controls are never handed this car; the button tests rely on them finding it by
        // themselves.
        driver = car();
    }
    ~Controls() override { VehicleSettings::set_control_scheme(VehicleSettings::kTouchButtons); }

    // Reads each canvas's own active flag in the order buttons, tilt, wheel. The flag does not
    // depend on the parent, so the answer still means something while the controls' root is
    // switched off.
    std::array<bool, 3> shown() const {
        return {canvases[0]->active_self(), canvases[1]->active_self(), canvases[2]->active_self()};
    }

    std::array<engine::GameObject*, 3> canvases{};
    VehicleControlCanvas* controls = nullptr;
    VehicleController* driver = nullptr;
};

TEST_F(Controls, OnlyTheChosenSchemesCanvasShows) {
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
    EXPECT_TRUE(VehicleSettings::set_control_scheme(VehicleSettings::kSteeringWheel));
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(VehicleSettings::set_control_scheme(VehicleSettings::kTilt));
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, true, false}));
}

TEST_F(Controls, ControlsSwitchedOffCatchUpWhenSwitchedOn) {
    controls->game_object().set_active(false);
    VehicleSettings::set_control_scheme(VehicleSettings::kSteeringWheel);
    // While the root is off the new choice reaches no canvas; the old one keeps its flag until the
    // root comes back on.
    EXPECT_EQ(shown(), (std::array<bool, 3>{true, false, false}));
    controls->game_object().set_active(true);
    EXPECT_EQ(shown(), (std::array<bool, 3>{false, false, true}));
}

TEST_F(Controls, ANumberThatIsNoSchemeIsRefused) {
    VehicleSettings::set_control_scheme(VehicleSettings::kTilt);
    for (int32_t bad : {-1, 3, 1000}) {
        // A fresh capture for each number, so the count of 1 belongs to that number alone.
        engine::LogCapture log;
        // Printing is off only round the refused call, to keep the expected error out of the test
        // output; the capture still counts it.
        engine::Log::set_print(false);
        EXPECT_FALSE(VehicleSettings::set_control_scheme(bad));
        engine::Log::set_print(true);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << bad;
        EXPECT_EQ(VehicleSettings::control_scheme(), VehicleSettings::kTilt);
        EXPECT_EQ(shown(), (std::array<bool, 3>{false, true, false}));
    }
}

TEST_F(Controls, ButtonsDriveTheActivePlayerVehicle) {
    controls->press_throttle();
    controls->press_steer_left();
    EXPECT_EQ(driver->throttle(), 1.0f);
    EXPECT_EQ(driver->steer(), -1.0f);
    // Left is still held, so the two sides add up to -1 + 1 = 0, and letting go of left leaves the
    // 1 of the right.
    controls->press_steer_right();
    EXPECT_EQ(driver->steer(), 0.0f);
    controls->release_steer_left();
    EXPECT_EQ(driver->steer(), 1.0f);
    // The brake pedal is the throttle backwards.
    controls->release_throttle();
    controls->press_brake();
    EXPECT_EQ(driver->throttle(), -1.0f);
    // The steering value is in hundredths and adds to the buttons: right is still held, so 1 - 0.4
    // = 0.6.
    controls->set_steering(-40);
    EXPECT_FLOAT_EQ(driver->steer(), 0.6f);
    controls->press_handbrake();
    EXPECT_TRUE(driver->handbrake());
    controls->indicator_left();
    EXPECT_EQ(driver->indicator(), VehicleController::kIndicatorLeft);
    controls->indicator_all();
    EXPECT_EQ(driver->indicator(), VehicleController::kIndicatorAll);
}

TEST_F(Controls, HidingTheControlsLetsGoOfWhatTheyHeld) {
    controls->press_throttle();
    controls->press_handbrake();
    controls->set_steering(100);
    // Switching the object off must clear the inputs at once, or the car would drive on with
    // nobody able to release the buttons.
    controls->game_object().set_active(false);
    EXPECT_EQ(driver->throttle(), 0.0f);
    EXPECT_EQ(driver->steer(), 0.0f);
    EXPECT_FALSE(driver->handbrake());
}

TEST_F(Controls, KeysTurnIntoTheCarsInputs) {
    const vehicle::InputMapping keys;
    struct Case {
        std::vector<Key> held;
        vehicle::DriverInput expected;
    };
    // Fields left out of an expected input stay at their defaults. Opposite keys cancel even
    // across the two sets, as W with Down does.
    const Case cases[] = {
        {{}, {}},
        {{Key::Up}, {.throttle = 1}},
        {{Key::S}, {.throttle = -1}},
        {{Key::W, Key::Down}, {}},
        {{Key::A, Key::Up}, {.throttle = 1, .steer = -1}},
        {{Key::Right}, {.steer = 1}},
        {{Key::Left, Key::D}, {}},
        {{Key::Space}, {.handbrake = true}},
        {{Key::Q}, {.indicator_left = true}},
        {{Key::E}, {.indicator_right = true}},
    };
    for (const Case& c : cases) {
        // A new Input for each case carries no keys over, and has no earlier frame in which Q or E
        // was down, so both count as just pressed.
        engine::Input now;
        for (Key k : c.held) now.set_key(k, true);
        EXPECT_EQ(keys.read(now), c.expected) << c.held.size();
    }
}

TEST_F(Controls, AnIndicatorKeyFlicksTheStalkOncePerPress) {
    const vehicle::InputMapping keys;
    engine::Input input;
    // One frame of the window loop: last frame's keys become "before".
    const auto frame = [&](bool q_down) {
        // Has to come before set_key: it is what makes the last frame's Q the earlier state that a
        // press is told from.
        input.begin_frame();
        input.set_key(Key::Q, q_down);
        vehicle::apply_driver_input(*driver, keys.read(input));
        return driver->indicator();
    };
    EXPECT_EQ(frame(true), VehicleController::kIndicatorLeft);
    // Held down over the next frames: no more flicks.
    EXPECT_EQ(frame(true), VehicleController::kIndicatorLeft);
    // Released and pressed again: the stalk goes back off.
    frame(false);
    // The second press of the same side switches the indicator off, so a held key read as repeated
    // presses would have made it flip every frame.
    EXPECT_EQ(frame(true), VehicleController::kIndicatorOff);
}

TEST_F(Controls, ASecondKeyForAnIndicatorPushesOnlyWhenTheFirstIsUp) {
    vehicle::InputMapping keys;
    keys.indicator_left = {Key::Q, Key::A};
    engine::Input input;
    input.set_key(Key::Q, true);
    EXPECT_TRUE(keys.read(input).indicator_left);
    // Q is not set again and so stays down; in this frame A is new but Q is already held, which
    // makes no second push.
    input.begin_frame();
    input.set_key(Key::A, true);
    EXPECT_FALSE(keys.read(input).indicator_left);
}

}  // namespace
}  // namespace vehicletest
