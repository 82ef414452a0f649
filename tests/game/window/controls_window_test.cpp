// The steering wheel and the tilt in the window, with the mouse through
// SDL's events as the desktop gets them: the wheel turned by a drag round its
// hub shows turned and steers, and springs back when let go; in the tilt
// scheme a drag over the road tilts the "device" and steers. The pictures are
// kept (screenshots/controls_pause.png, controls_wheel_turned.png,
// controls_tilt.png).

#include <gtest/gtest.h>

#include <string>

#include "packages/vehicle/steering_wheel.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"
#include "tests/game/window/window_scene.h"

namespace {

using gametest::Rgb;
using gametest::WindowScene;

const std::string kWheel = "/Canvas/Controls/Wheel/SteeringWheel";

class ControlsWindow : public WindowScene {
  protected:
    // A city level with the scheme picked on its pause panel, driving again.
    void open_with(const char* choice) {
        load("Driving");
        draw_for(1);
        mouse_click(middle_of("/Canvas/HUD/Pause"));
        draw_for(4.2);
        ASSERT_TRUE(active("/Canvas/Pause"));
        picture("controls_pause");
        mouse_click(middle_of(std::string("/Canvas/Pause/") + choice));
        mouse_click(middle_of("/Canvas/Pause/Back"));
        draw_for(0.2);
        ASSERT_TRUE(active("/Canvas/Controls"));
    }

    vehicle::VehicleController& car() { return *vehicle::VehicleController::active_player(); }

    // The orange band at the top of the wheel's rim, where it shows with the
    // wheel turned `quarter_turns` clockwise.
    glm::vec2 band_at(int quarter_turns) {
        const glm::vec2 hub = middle_of(kWheel);
        const float reach = rect_of(kWheel)->width * 0.44f;
        const glm::vec2 ways[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        return hub + ways[quarter_turns % 4] * reach;
    }
    static bool orange(Rgb c) { return c.r > 0.7f && c.g > 0.35f && c.g < 0.75f && c.b < 0.3f; }
};

TEST_F(ControlsWindow, TheWheelTurnedByADragShowsTurnedSteersAndSpringsBack) {
    ASSERT_TRUE(ready());
    ASSERT_NO_FATAL_FAILURE(open_with("SchemeWheel"));
    EXPECT_TRUE(orange(pixel(picture("scratch"), band_at(0))));
    auto* wheel = component<vehicle::SteeringWheel>(kWheel);
    const glm::vec2 hub = middle_of(kWheel);
    // Grabbed at the top of the rim and turned a quarter clockwise, held.
    mouse_down(hub + glm::vec2{0, 100});
    mouse_move(hub + glm::vec2{70, 70});
    mouse_move(hub + glm::vec2{100, 0});
    car().set_throttle(0.4f);
    draw_for(1);
    EXPECT_NEAR(wheel->angle(), 90, 1);
    EXPECT_NEAR(car().steer(), 90 / vehicle::SteeringWheel::kLock, 0.01f);
    const engine::GlImage turned = picture("controls_wheel_turned");
    EXPECT_TRUE(orange(pixel(turned, band_at(1)))) << "the band did not turn with the wheel";
    EXPECT_FALSE(orange(pixel(turned, band_at(0))));
    // Let go: back in the middle within a quarter of a second.
    mouse_up(hub + glm::vec2{100, 0});
    draw_for(0.25);
    EXPECT_EQ(wheel->angle(), 0);
    EXPECT_EQ(car().steer(), 0);
    EXPECT_TRUE(orange(pixel(picture("scratch"), band_at(0))));
}

TEST_F(ControlsWindow, InTheTiltSchemeADragOverTheRoadSteers) {
    ASSERT_TRUE(ready());
    ASSERT_NO_FATAL_FAILURE(open_with("SchemeTilt"));
    const glm::vec2 road{640, 420};
    mouse_down(road);
    mouse_move(road + glm::vec2{-200, 0});
    draw_for(0.2);
    EXPECT_LT(car().steer(), -0.5f);
    picture("controls_tilt");
    mouse_up(road + glm::vec2{-200, 0});
    draw_for(0.1);
    EXPECT_EQ(car().steer(), 0);
}

}  // namespace
