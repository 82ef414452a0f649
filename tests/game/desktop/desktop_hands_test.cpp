// The player's hands at the desktop, without a window: keys and a controller
// read into the active car on the test ground, and the camera shake that
// stands in for the phone's vibration.

#include <gtest/gtest.h>

#include "app/camera_shake.h"
#include "app/desktop_driving.h"
#include "engine/input/input.h"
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
