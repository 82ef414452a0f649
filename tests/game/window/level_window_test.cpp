// The driving scenes in the window: each city level, the quick-play drive and
// free roam show the chosen car on a street of the town with the arrow that
// points the way, and the end of each level shows the car parked in its bay. The pictures are
// kept for looking at (screenshots/driving_level<N>_start.png and _bay.png).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "app/autopilot_start.h"
#include "engine/core/transform.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/game/window/window_scene.h"

namespace {

using gametest::WindowScene;

class LevelWindow : public WindowScene {
  protected:
    void open(const std::string& scene, int level, int car) {
        prefs().set_int(PrefKeys::CurrentLevelDriving_car, level);
        PlayerSelectionController::currentPlayer = car;
        load(scene);
        draw_for(1.5);
    }

    // The HUD's pause button, and the 4 s until the pause panel shows.
    void pause_the_level() {
        mouse_click(middle_of("/Canvas/HUD/Pause"));
        draw_for(4.2);
        ASSERT_TRUE(active("/Canvas/Pause"));
    }

    // The camera button pressed on to the view from above, a picture taken,
    // and on round to the driving camera.
    void look_from_above(int car) {
        const std::string button = "/Canvas/HUD/Camera" + std::to_string(car);
        for (int press = 0; press < 5; ++press) mouse_click(middle_of(button));
        ASSERT_TRUE(active("/Cars/Car" + std::to_string(car) + "/Views/Top"));
        draw_for(0.2);
        EXPECT_GT(colour_count(picture("driving_level0_top")), 40u);
        mouse_click(middle_of(button));
        EXPECT_TRUE(active("/Driving Camera"));
    }

    // The car set down in the level's bay: the zone there ends the level,
    // and the car's finishing camera frames it with the success marker.
    void park_in_the_bay(int level, int car) {
        engine::Transform& bay = obj("/Levels/Level" + std::to_string(level) + "/Bay")->transform();
        engine::Transform& body = obj("/Cars/Car" + std::to_string(car))->transform();
        body.set_position(bay.position() + glm::vec3(0, 0.4f, 0));
        body.set_rotation(bay.rotation());
        draw_for(1);
    }
};

TEST_F(LevelWindow, EachCityLevelShowsItsStreetTheCarTheGuideAndItsBay) {
    ASSERT_TRUE(ready());
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        open("Driving", level, level);
        const std::string car = "/Cars/Car" + std::to_string(level);
        const engine::GlImage start = picture("driving_level" + std::to_string(level) + "_start");
        EXPECT_GT(colour_count(start), 40u);
        expect_seen(car + "/Body", start);
        expect_seen("/Guide", start);
        if (level == 0) look_from_above(level);
        park_in_the_bay(level, level);
        EXPECT_TRUE(active(car + "/Finish Camera"));
        const engine::GlImage bay = picture("driving_level" + std::to_string(level) + "_bay");
        expect_seen("/Levels/Level" + std::to_string(level) + "/Bay/Park/Success", bay);
    }
}

TEST_F(LevelWindow, TheQuickDriveAndFreeRoamShowTheCarInTown) {
    ASSERT_TRUE(ready());
    for (const std::string scene : {"City", "Free"}) {
        SCOPED_TRACE(scene);
        open(scene, 0, 1);
        const engine::GlImage start = picture(scene == "City" ? "city_start" : "free_start");
        EXPECT_GT(colour_count(start), 40u);
        expect_seen("/Cars/Car1/Body", start);
    }
}

TEST_F(LevelWindow, TheOnScreenPedalDrivesWhileHeldAndEscResumesFromThePause) {
    ASSERT_TRUE(ready());
    open("Driving", 0, 0);
    auto* car = component<vehicle::VehicleController>("/Cars/Car0");
    ASSERT_NE(car, nullptr);
    mouse_hold(middle_of("/Canvas/Controls/Buttons/Throttle"), 2);
    EXPECT_GT(car->speed(), 15) << "the held pedal did not drive";
    EXPECT_EQ(car->throttle(), 0) << "the pedal stuck after the finger left";

    pause_the_level();
    key_press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(active("/Canvas/Pause"));
    EXPECT_TRUE(active("/Canvas/Controls"));
}

// A street's end seen from the car: the fence across it. Off the roads for
// a few seconds, the way back is offered; R takes it, and the car stands on
// the nearest lane again (street_end_fence.png, way_back_offered.png and
// way_back_taken.png).
TEST_F(LevelWindow, AFenceEndsTheStreetAndTheWayBackIsOfferedOffTheRoads) {
    ASSERT_TRUE(ready());
    open("Driving", 0, 0);
    engine::Transform& body = obj("/Cars/Car0")->transform();
    body.set_position(glm::vec3(-43.25f, 0.45f, -160));
    body.set_euler_angles(glm::vec3(0, 180, 0));
    draw_for(1);
    EXPECT_GT(colour_count(picture("street_end_fence")), 40u);
    EXPECT_FALSE(active("/Canvas/HUD/Recover"));

    // On the path through the park in the middle of town.
    body.set_position(glm::vec3(0, 0.45f, 20));
    body.set_euler_angles(glm::vec3(0, 0, 0));
    draw_for(3.5);
    ASSERT_TRUE(active("/Canvas/HUD/Recover"));
    const engine::GlImage offered = picture("way_back_offered");
    const gametest::Rgb button =
        pixel(offered, middle_of("/Canvas/HUD/Recover") + glm::vec2(0, 30));
    EXPECT_GT(button.r, 0.8f) << "the orange button does not show";
    EXPECT_LT(button.b, 0.3f);

    key_press(SDL_SCANCODE_R);
    EXPECT_FALSE(active("/Canvas/HUD/Recover"));
    // The street along x past the park's north side is the nearest.
    EXPECT_NEAR(std::abs(body.position().z - 45), 1.75f, 0.1f) << "not on the nearest lane";
    draw_for(1);
    EXPECT_GT(colour_count(picture("way_back_taken")), 40u);
}

// C is the camera button: each press shows the next view of the car, as the
// button on screen does, and it does nothing while the pause panel covers it.
TEST_F(LevelWindow, CStepsThroughTheViewsAsTheCameraButtonDoes) {
    ASSERT_TRUE(ready());
    open("Driving", 0, 2);
    key_press(SDL_SCANCODE_C);
    EXPECT_TRUE(active("/Driving Camera"));
    key_press(SDL_SCANCODE_C);
    EXPECT_TRUE(active("/Cars/Car2/Views/Bonnet"));
    EXPECT_FALSE(active("/Driving Camera"));
    mouse_click(middle_of("/Canvas/HUD/Camera2"));
    EXPECT_TRUE(active("/Cars/Car2/Views/Wheel"));
    key_press(SDL_SCANCODE_C);
    EXPECT_TRUE(active("/Cars/Car2/Views/Side"));

    pause_the_level();
    key_press(SDL_SCANCODE_C);
    EXPECT_TRUE(active("/Cars/Car2/Views/Side"));
    EXPECT_FALSE(active("/Cars/Car2/Views/Top"));
}

// F2 lets the autopilot drive while the player watches, and hands the car
// back when pressed again.
TEST_F(LevelWindow, FTwoLetsTheAutopilotDriveAndTakesItBack) {
    ASSERT_TRUE(ready());
    open("Driving", 0, 0);
    auto* car = component<vehicle::VehicleController>("/Cars/Car0");
    ASSERT_NE(car, nullptr);
    const glm::vec3 start = car->transform().position();
    key_press(SDL_SCANCODE_F2);
    ASSERT_NE(cargame::running_autopilot(world()), nullptr);
    draw_for(5);
    EXPECT_GT(glm::length(car->transform().position() - start), 10.0f);
    EXPECT_GT(car->speed(), 10);
    EXPECT_GT(colour_count(picture("autopilot_driving")), 40u);
    key_press(SDL_SCANCODE_F2);
    draw_for(0.1);
    EXPECT_EQ(cargame::running_autopilot(world()), nullptr);
    EXPECT_EQ(car->throttle(), 0);
}

}  // namespace
