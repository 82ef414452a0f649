// The player's hands at the desktop, without a window: keys and a controller
// read into the active car on the test ground, the tilt a controller's
// accelerometer or a mouse drag stands in for, and the camera shake that
// stands in for the phone's vibration.

#include <gtest/gtest.h>

#include <cmath>

#include "app/camera_shake.h"
#include "app/desktop_driving.h"
#include "app/desktop_tilt.h"
#include "engine/input/input.h"
#include "engine/ui/ui_pointer.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/support/game_scene.h"

namespace {

class DesktopHands : public gametest::GameScene {
  protected:
    DesktopHands() { load("TestGround"); }

    // Frames with the keys held (and the controller as set), as the window
    // loop reads them.
    void hold(std::initializer_list<engine::Key> keys, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            input.begin_frame();
            for (engine::Key k : keys) input.set_key(k, true);
            driving.update(input);
            frame();
        }
        input.begin_frame();
        for (engine::Key k : keys) input.set_key(k, false);
    }

    vehicle::VehicleController& car() { return *vehicle::VehicleController::active_player(); }

    engine::Input input;
    cargame::DesktopDriving driving;
};

TEST_F(DesktopHands, ArrowsAndWasdDriveTheCarAndLettingGoHandsItBack) {
    ASSERT_NE(vehicle::VehicleController::active_player(), nullptr);
    hold({engine::Key::W}, 2);
    EXPECT_GT(car().forward_speed(), 10.0f);
    EXPECT_GT(driving.last_input().throttle, 0.0f);
    // Released: the car gets the released input once, then nothing, so the
    // on-screen controls or the console may drive it.
    driving.update(input);
    EXPECT_EQ(driving.last_input(), vehicle::DriverInput{});
    const float coasting = car().forward_speed();
    hold({engine::Key::Down}, 2);
    EXPECT_LT(car().forward_speed(), coasting);
    hold({engine::Key::Q}, kFrame);
    EXPECT_EQ(car().indicator(), 2);
    hold({engine::Key::E}, kFrame);
    EXPECT_EQ(car().indicator(), 1);
}

TEST_F(DesktopHands, TheFirstControllerDrivesWithItsTrigger) {
    engine::ControllerState pad;
    pad.id = 7;
    pad.right_trigger = 1;
    input.controllers().push_back(pad);
    hold({}, 2);
    EXPECT_GT(car().forward_speed(), 10.0f);
    // A shoulder held over two frames pushes the stalk once, not twice (off).
    input.controllers().front().buttons.set(static_cast<size_t>(engine::PadButton::LeftShoulder));
    hold({}, 2 * kFrame);
    EXPECT_EQ(car().indicator(), vehicle::VehicleController::kIndicatorLeft);
}

TEST(DesktopTilt, AControllerHeldLikeAWheelTiltsByItsAccelerometer) {
    constexpr float g = 9.81f;
    const float rad = 3.14159265f / 180;
    struct Case {
        glm::vec3 acceleration;
        float tilt;
    };
    const Case cases[] = {
        {{0, g, 0}, 0},
        {{-g * std::sin(30 * rad), g * std::cos(30 * rad), 0}, 30},
        {{g * std::sin(45 * rad), g * std::cos(45 * rad), 2}, -45},
        {{-g, 0, 0}, 90},
        // No reading yet, or a broken one: level.
        {{0, 0, 0}, 0},
        {{std::nanf(""), g, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cargame::DesktopTilt::roll_of(c.acceleration), c.tilt, 0.01f)
            << c.acceleration.x << " " << c.acceleration.y;
}

// The desktop's stand-in for tilting a phone: a sideways drag of the mouse
// over the 3D view of a level, pressed where the HUD does not take it.
class MouseTilt : public gametest::GameScene {
  protected:
    static constexpr glm::vec2 kScreen{1280, 720};

    MouseTilt() { load("Driving"); }

    // One frame of the mouse at a window point (origin top-left), as the
    // runner hands it round: the UI first, then the tilt.
    float mouse(glm::vec2 at, bool down) {
        input.begin_frame();
        input.set_pointer(at);
        input.set_pointer_down(down);
        pointer.update(world(), input, kScreen);
        tilt.update(input, world(), kScreen, true);
        return input.tilt();
    }

    engine::Input input;
    engine::UiPointer pointer;
    cargame::DesktopTilt tilt;
};

TEST_F(MouseTilt, ADragOverTheViewTiltsByHowFarItWentAndTheLiftLevelsIt) {
    const glm::vec2 road{640, 300};
    EXPECT_EQ(mouse(road, true), 0);
    EXPECT_TRUE(tilt.dragging());
    // A quarter of the screen's width to the right is 30 degrees.
    EXPECT_NEAR(mouse(road + glm::vec2{320, 40}, true), 30, 0.01f);
    EXPECT_NEAR(mouse(road + glm::vec2{-160, 0}, true), -15, 0.01f);
    EXPECT_NEAR(mouse(road + glm::vec2{-1280, 0}, true), -cargame::DesktopTilt::kMostTilt, 0.01f);
    EXPECT_EQ(mouse(road + glm::vec2{-160, 0}, false), 0);
    EXPECT_FALSE(tilt.dragging());
    // Pressed on the HUD (the GO pedal), a drag is the pedal's, not a tilt.
    const glm::vec2 pedal{1280 - 110, 720 - 120};
    mouse(pedal, true);
    EXPECT_FALSE(tilt.dragging());
    EXPECT_EQ(mouse(pedal - glm::vec2{400, 0}, true), 0);
    mouse(pedal, false);
    // While an ad takes the pointer, no drag starts.
    input.begin_frame();
    input.set_pointer(road);
    input.set_pointer_down(true);
    tilt.update(input, world(), kScreen, false);
    EXPECT_FALSE(tilt.dragging());
}

TEST_F(MouseTilt, AControllersAccelerometerComesBeforeTheMouse) {
    engine::ControllerState pad;
    pad.id = 3;
    pad.has_accelerometer = true;
    pad.acceleration = {-9.81f * 0.5f, 9.81f * 0.866f, 0};
    input.controllers().push_back(pad);
    mouse({640, 300}, true);
    EXPECT_NEAR(mouse({1000, 300}, true), 30, 0.05f);
    // A controller without one leaves the tilt to the mouse.
    input.controllers().front().has_accelerometer = false;
    EXPECT_NEAR(mouse({1000, 300}, true), 360.0f / 1280 * 120, 0.05f);
}

TEST(CameraShake, ANewVibrationShakesTheViewBrieflyThenItIsStill) {
    cargame::CameraShake shake;
    engine::FrameView view;
    view.has_camera = true;
    const glm::mat4 still = view.view;
    shake.update(0, 1.0f / 60);
    shake.apply(view);
    EXPECT_EQ(view.view, still);
    float largest = 0;
    shake.update(1, 1.0f / 60);
    for (int frame = 0; frame < 30 && shake.shaking(); ++frame) {
        engine::FrameView shaken;
        shaken.has_camera = true;
        shake.apply(shaken);
        const float moved = glm::length(glm::vec3(shaken.view[3]));
        EXPECT_LE(moved, cargame::CameraShake::kAmplitude);
        largest = std::max(largest, moved);
        shake.update(1, 1.0f / 60);
    }
    EXPECT_GT(largest, 0.005f);
    EXPECT_FALSE(shake.shaking());
    engine::FrameView after;
    after.has_camera = true;
    shake.apply(after);
    EXPECT_EQ(after.view, still);
}

}  // namespace
