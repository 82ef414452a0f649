// The HUD in the window: a city level's dashboard with the car's speed and
// its left indicator arrow blinking green, and a lesson's rule with its speed
// limit sign, the speed turning red over the limit. The pictures are kept
// for looking at (screenshots/driving_hud.png and school_lesson3_hud.png).

#include <gtest/gtest.h>

#include <string>

#include "game/modes/Driving_School_Manager.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_dashboard.h"
#include "tests/game/window/window_scene.h"

namespace {

using gametest::Rgb;
using gametest::WindowScene;

constexpr const char* kDashboard = "/Canvas/HUD/Dashboard";

class HudWindow : public WindowScene {
  protected:
    vehicle::VehicleController& car() {
        return *component<vehicle::VehicleController>("/Cars/Car0");
    }

    Rgb middle_pixel(const engine::GlImage& image, const std::string& path) {
        return pixel(image, middle_of(path));
    }

    static bool green(const Rgb& c) { return c.g > 0.7f && c.r < 0.5f && c.b < 0.6f; }
};

TEST_F(HudWindow, TheDashboardShowsTheSpeedAndBlinksTheIndicatorArrow) {
    ASSERT_TRUE(ready());
    prefs().set_int(PrefKeys::CurrentLevelDriving_car, 0);
    PlayerSelectionController::currentPlayer = 0;
    load("Driving");
    draw_for(1);
    const engine::GlImage still = picture("scratch");
    car().hold_speed_reading(87);
    car().set_indicator(vehicle::VehicleController::kIndicatorLeft);
    draw_for(0.1);
    const engine::GlImage lit = picture("driving_hud");
    const std::string speed = std::string(kDashboard) + "/Speed";
    EXPECT_GT(changed_share(still, lit, middle_of(speed), 16), 0.05) << "the speed is drawn";
    EXPECT_TRUE(green(middle_pixel(lit, std::string(kDashboard) + "/LeftArrow")));
    EXPECT_FALSE(green(middle_pixel(lit, std::string(kDashboard) + "/RightArrow")));
    // Half a period later the blink is in its dark half.
    draw_for(0.5 / vehicle::VehicleController::kIndicatorHz);
    EXPECT_FALSE(green(middle_pixel(picture("scratch"), std::string(kDashboard) + "/LeftArrow")))
        << "the arrow goes dark between blinks";
}

TEST_F(HudWindow, TheSpeedLessonShowsItsRuleAndLimitAndTheSpeedOverItInRed) {
    ASSERT_TRUE(ready());
    prefs().set_int(PrefKeys::CurrentLevelDrivingSchholMode,
                    Driving_School_Manager::kSpeedLimitLesson);
    PlayerSelectionController::currentPlayer = 0;
    load("Driving School");
    run(Driving_School_Manager::kCutSceneSeconds[Driving_School_Manager::kSpeedLimitLesson] + 0.5);
    car().hold_speed_reading(44);
    draw_for(0.5);
    const engine::GlImage over = picture("school_lesson3_hud");
    const Rgb ring = pixel(over, middle_of("/Canvas/HUD/Lesson/Limit") + glm::vec2(0, 26));
    EXPECT_GT(ring.r, 0.7f) << "the limit sign's red ring";
    EXPECT_LT(ring.g, 0.4f);
    EXPECT_TRUE(rect_of("/Canvas/HUD/Lesson/Rule").has_value());
    car().hold_speed_reading(22);
    draw_for(0.1);
    const std::string speed = std::string(kDashboard) + "/Speed";
    EXPECT_GT(changed_share(over, picture("scratch"), middle_of(speed), 16), 0.05)
        << "the speed over the limit is drawn in another colour";
}

}  // namespace
