// The driving school's verdicts on the shipped scene, with the car moved by
// the physics: the speed warning after a crash from over the limit to a
// standstill, and the stop sign's one verdict for a stop and the exit after
// it, with a run of the stop check started at every physics step the car
// stands in the zone.

#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/support/game_scene.h"

namespace {

constexpr const char* kCar = "/Cars/Car0";
constexpr const char* kFollowed = "/Canvas/HUD/RuleFollow";
constexpr const char* kNotFollowed = "/Canvas/HUD/RuleNotFollow";
constexpr const char* kWarning = "/Canvas/HUD/SpeedLimit";
constexpr const char* kStopZone = "/Levels/Level4/Stop";
// The stop zone's far end (the car drives towards +z through it).
constexpr float kStopZoneEnd = -43.5f;
constexpr float kStopZoneX = 106.75f;

class SchoolVerdicts : public gametest::GameScene {
  protected:
    // The lesson with car 0, its cut-scene over.
    void start_lesson(int lesson) {
        prefs().set_int("CurrentLevelDrivingSchholMode", lesson);
        load("Driving School");
        run(12);
        ASSERT_TRUE(active(kCar));
    }
    vehicle::VehicleController& car() { return *component<vehicle::VehicleController>(kCar); }
    engine::RigidBody& body() { return *component<engine::RigidBody>(kCar); }
    // The car standing at (x, z), facing `heading` degrees, at rest.
    void place(float x, float z, float heading) {
        engine::Transform& t = obj(kCar)->transform();
        t.set_position({x, t.position().y, z});
        t.set_euler_angles({0, heading, 0});
        body().set_velocity(glm::vec3(0));
        body().set_angular_velocity(glm::vec3(0));
    }
    // The car sent off at `kmh` along its heading, the pedal down.
    void launch(float kmh) {
        body().set_velocity(obj(kCar)->transform().forward() * (kmh / 3.6f));
        car().release_inputs();
        car().set_throttle(1);
    }
    // Runs `seconds` and counts the times each sign comes on.
    struct Signs {
        int followed = 0;
        int not_followed = 0;
    };
    Signs watch(double seconds) {
        Signs signs;
        bool was_followed = active(kFollowed);
        bool was_not = active(kNotFollowed);
        for (double t = 0; t < seconds; t += kFrame) {
            frame();
            const bool followed = active(kFollowed);
            const bool not_followed = active(kNotFollowed);
            signs.followed += followed && !was_followed;
            signs.not_followed += not_followed && !was_not;
            was_followed = followed;
            was_not = not_followed;
        }
        return signs;
    }
    // The car at rest in the stop zone, its rear half a metre short of the
    // zone's far end, for `seconds`, then off fast.
    Signs stop_then_leave_fast(double seconds) {
        const float half_length = 3.78f / 2;
        place(kStopZoneX, kStopZoneEnd + half_length - 0.5f, 0);
        car().set_brake(1);
        run(seconds);
        EXPECT_LT(car().speed(), 1) << "the car did not stand still";
        EXPECT_TRUE(active(kStopZone));
        launch(25);
        return watch(7);
    }
};

TEST_F(SchoolVerdicts, ACrashFromOverTheLimitToAStandstillHidesTheSpeedWarning) {
    start_lesson(3);
    // Square to the street, facing the buildings along it, at 80 km/h.
    place(-98, 103.25f, 0);
    launch(80);
    frame();
    EXPECT_TRUE(active(kWarning));
    // Into the wall, foot off the pedal: the wall stops it, not the brakes.
    car().release_inputs();
    ASSERT_TRUE(run_until([&] { return car().speed() < 1; }, 2)) << "the car never stopped";
    EXPECT_LT(obj(kCar)->transform().position().z, 115) << "the car went through";
    run(1);
    EXPECT_FALSE(active(kWarning))
        << "standing still after the crash, at " << car().speed() << " km/h";
}

TEST_F(SchoolVerdicts, AStopHeldOverThreeSecondsThenAFastExitIsFollowedOnly) {
    start_lesson(4);
    const Signs signs = stop_then_leave_fast(3.3);
    EXPECT_FALSE(active(kStopZone));
    EXPECT_EQ(signs.not_followed, 0);
    EXPECT_EQ(signs.followed, 1);
}

TEST_F(SchoolVerdicts, AStopCutShortByAFastExitIsNotFollowedOnly) {
    start_lesson(4);
    const Signs signs = stop_then_leave_fast(2);
    EXPECT_FALSE(active(kStopZone));
    EXPECT_EQ(signs.not_followed, 1);
    EXPECT_EQ(signs.followed, 0);
}

}  // namespace
