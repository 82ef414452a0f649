// The three control schemes in every driving scene, as the player picks them
// (the pause panel's choices and its cycle, the menu's settings) and plays
// them through the pointer: the chosen scheme's canvas shows with the pedals,
// the others do not; the steering wheel turned by a finger's drag steers the
// car and springs back when let go; the device's tilt steers in the tilt
// scheme.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/vec3.hpp>

#include "engine/input/input.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/SettingChoice.h"
#include "packages/vehicle/steering_wheel.h"
#include "packages/vehicle/tilt_steering.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"
#include "tests/support/game_scene.h"

namespace {

using vehicle::VehicleSettings;

const std::string kControls = "/Canvas/Controls";
const std::string kPause = "/Canvas/Pause";

// Each scheme by its number: its canvas, its choice on the pause panel, and
// what steers in it.
struct Scheme {
    const char* canvas;
    const char* choice;
    const char* steering;
};
const std::array<Scheme, 3> kSchemes = {{
    {"Buttons", "SchemeButtons", "Left"},
    {"Tilt", "SchemeTilt", "Gauge"},
    {"Wheel", "SchemeWheel", "SteeringWheel"},
}};

struct DrivingScene {
    const char* scene;
    // Seconds before the driving starts (the driving school's cut-scene).
    double lead_in;
};
const DrivingScene kScenes[] = {
    {"Driving", 0}, {"City", 0}, {"Driving School", 13}, {"Parking", 0}, {"Free", 0},
};

class ControlSchemes : public gametest::GameScene {
  protected:
    ~ControlSchemes() override { engine::Input::current().clear(); }

    void open(const std::string& scene, double lead_in) {
        load(scene);
        run(lead_in + 0.5);
        ASSERT_TRUE(active(kControls)) << scene;
    }

    // The pause panel, as the HUD's pause button brings it up after its ad break.
    void pause() {
        ASSERT_TRUE(click("/Canvas/HUD/Pause"));
        ASSERT_TRUE(run_until([&] { return active(kPause); }, 10));
    }

    void resume() {
        ASSERT_TRUE(click(kPause + "/Back"));
        frame();
        ASSERT_TRUE(active(kControls));
    }

    // The driving scheme picked on the pause panel, and the drive resumed.
    void pick(int32_t scheme) {
        ASSERT_NO_FATAL_FAILURE(pause());
        ASSERT_TRUE(click(kPause + "/" + kSchemes[scheme].choice));
        frame();
        EXPECT_TRUE(component<SettingChoice>(kPause + "/" + kSchemes[scheme].choice)->selected());
        ASSERT_NO_FATAL_FAILURE(resume());
    }

    // Only the scheme's own canvas shows, with its steering and the pedals,
    // each within a finger's reach.
    void expect_shown(int32_t scheme) {
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(active(kControls + "/" + kSchemes[k].canvas), k == scheme)
                << kSchemes[k].canvas;
        const std::string canvas = kControls + "/" + kSchemes[scheme].canvas;
        EXPECT_TRUE(obj(canvas + "/" + kSchemes[scheme].steering)->active_in_hierarchy());
        for (const char* pedal : {"Throttle", "Brake", "Handbrake"})
            EXPECT_TRUE(click(canvas + "/" + pedal)) << pedal;
    }

    vehicle::VehicleController* car() { return vehicle::VehicleController::active_player(); }

    // Degrees about the vertical, positive to the right.
    float heading() {
        const glm::vec3 f = car()->game_object().transform().forward();
        return std::atan2(f.x, f.z) * 180.0f / std::numbers::pi_v<float>;
    }
    // How far the car has turned since it was heading `before`, the short way.
    float turned_since(float before) { return std::remainder(heading() - before, 360.0f); }
};

TEST_F(ControlSchemes, EveryDrivingSceneShowsTheCanvasOfTheSchemePickedOnItsPausePanel) {
    for (const DrivingScene& s : kScenes) {
        SCOPED_TRACE(s.scene);
        ASSERT_NO_FATAL_FAILURE(open(s.scene, s.lead_in));
        expect_shown(VehicleSettings::kTouchButtons);
        for (int32_t scheme : {VehicleSettings::kSteeringWheel, VehicleSettings::kTilt,
                               VehicleSettings::kTouchButtons}) {
            SCOPED_TRACE(kSchemes[scheme].canvas);
            ASSERT_NO_FATAL_FAILURE(pick(scheme));
            EXPECT_EQ(VehicleSettings::control_scheme(), scheme);
            expect_shown(scheme);
        }
    }
}

TEST_F(ControlSchemes, ThePausePanelsCycleStepsThroughTheSchemesFromTheButtons) {
    ASSERT_NO_FATAL_FAILURE(open("Parking", 0));
    ASSERT_NO_FATAL_FAILURE(pause());
    for (int32_t scheme : {0, 1, 2, 0, 1}) {
        ASSERT_TRUE(click(kPause + "/Controls"));
        frame();
        EXPECT_EQ(VehicleSettings::control_scheme(), scheme);
        EXPECT_TRUE(component<SettingChoice>(kPause + "/" + kSchemes[scheme].choice)->selected());
    }
    ASSERT_NO_FATAL_FAILURE(resume());
    expect_shown(VehicleSettings::kTilt);
}

TEST_F(ControlSchemes, TheSchemePickedInTheMenusSettingsIsTheOneEveryLevelShows) {
    prefs().set_int("claim", 1);
    load("MainMenu");
    frame();
    ASSERT_TRUE(click("/Menu Canvas/MainMenuPanel/Settings"));
    ASSERT_TRUE(click("/Menu Canvas/SettingsPanel/Controls/Steering"));
    ASSERT_NO_FATAL_FAILURE(open("Free", 0));
    expect_shown(VehicleSettings::kSteeringWheel);
    ASSERT_NO_FATAL_FAILURE(open("Driving School", 13));
    expect_shown(VehicleSettings::kSteeringWheel);
}

TEST_F(ControlSchemes, AFingerTurningTheWheelSteersTheCarAndLetGoItSpringsBack) {
    const std::string wheel_path = kControls + "/Wheel/SteeringWheel";
    ASSERT_NO_FATAL_FAILURE(open("Driving", 0));
    ASSERT_NO_FATAL_FAILURE(pick(VehicleSettings::kSteeringWheel));
    auto* wheel = component<vehicle::SteeringWheel>(wheel_path);
    ASSERT_NE(wheel, nullptr);
    // The finger comes down on the wheel's hub, moves up to its rim and round
    // three quarters of a turn clockwise.
    ASSERT_TRUE(press_finger(wheel_path));
    move_finger(0, 100);
    for (glm::vec2 step : {glm::vec2{100, -100}, {-100, -100}, {-100, 100}}) {
        move_finger(step.x, step.y);
        frame();
    }
    EXPECT_NEAR(wheel->angle(), 270, 0.5f);
    EXPECT_NEAR(car()->steer(), 270 / vehicle::SteeringWheel::kLock, 1e-3f);
    // Held there, the car turns right as it drives.
    car()->set_throttle(0.5f);
    const float before = heading();
    run(2);
    EXPECT_TRUE(wheel->held());
    const float turned = turned_since(before);
    EXPECT_GT(turned, 15) << "the wheel held at 270 degrees turned the car " << turned;
    // Let go, the wheel springs back to the middle (270 degrees at 720 a
    // second) and the car runs straight.
    lift_finger();
    run(0.4);
    EXPECT_EQ(wheel->angle(), 0);
    EXPECT_EQ(car()->steer(), 0);
    const float straight = heading();
    run(0.5);
    EXPECT_NEAR(turned_since(straight), 0, 1);
}

TEST_F(ControlSchemes, TheDevicesTiltSteersTheCarInTheTiltScheme) {
    ASSERT_NO_FATAL_FAILURE(open("Free", 0));
    engine::Input::current().set_tilt(-20);
    frame();
    EXPECT_EQ(car()->steer(), 0) << "the tilt steered outside the tilt scheme";
    ASSERT_NO_FATAL_FAILURE(pick(VehicleSettings::kTilt));
    frame();
    EXPECT_LT(car()->steer(), -0.5f);
    car()->set_throttle(0.5f);
    const float before = heading();
    run(2);
    EXPECT_LT(turned_since(before), -10) << "a device tilted left did not turn the car left";
    // Level again, it drives straight.
    engine::Input::current().set_tilt(0);
    frame();
    EXPECT_EQ(car()->steer(), 0);
}

}  // namespace
