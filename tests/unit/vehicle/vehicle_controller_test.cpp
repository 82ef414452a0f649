/*
 * Checks the car controller by calling it directly, without the console. Two tables feed
 * parameterised tests, one for pushes of the indicator stalk and one for settings that must be
 * refused. The remaining tests cover input clamping, the held speed reading and the choice of the
 * active player. The fixture gives each test its own world, which advances only when the test asks
 * for seconds or steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "packages/vehicle/vehicle_camera.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicle::VehicleController;
// set_indicator takes a plain integer, so values outside these four can be passed as well; the
// settings table below does so with 4 and -1.
constexpr int32_t kOff = VehicleController::kIndicatorOff;
constexpr int32_t kRight = VehicleController::kIndicatorRight;
constexpr int32_t kLeft = VehicleController::kIndicatorLeft;
constexpr int32_t kAll = VehicleController::kIndicatorAll;

// The push is a pointer to a member function, so one test body can call whichever stalk method the
// case names.
struct StalkCase {
    int32_t before;
    void (VehicleController::*push)();
    int32_t after;
};

class Stalk : public VehicleTest, public ::testing::WithParamInterface<StalkCase> {};

TEST_P(Stalk, PushingItTheWayItPointsTurnsItOff) {
    VehicleController* c = car();
    c->set_indicator(GetParam().before);
    (c->*GetParam().push)();
    EXPECT_EQ(c->indicator(), GetParam().after);
}

// Pushing again the way it points gives kOff, but pushing the other way switches straight over.
// From kAll, a push to the right gives kRight; it does not take the right side out and leave
// kLeft.
INSTANTIATE_TEST_SUITE_P(
    Indicators, Stalk,
    ::testing::Values(StalkCase{kOff, &VehicleController::indicator_left, kLeft},
                      StalkCase{kLeft, &VehicleController::indicator_left, kOff},
                      StalkCase{kRight, &VehicleController::indicator_left, kLeft},
                      StalkCase{kOff, &VehicleController::indicator_right, kRight},
                      StalkCase{kRight, &VehicleController::indicator_right, kOff},
                      StalkCase{kAll, &VehicleController::indicator_right, kRight},
                      StalkCase{kLeft, &VehicleController::indicator_all, kAll},
                      StalkCase{kAll, &VehicleController::indicator_all, kOff},
                      StalkCase{kAll, &VehicleController::indicator_off, kOff}));

// Reading back as float lets one test body serve settings of different types, which is why the
// indicator getters cast.
struct BadSetting {
    const char* what;
    std::function<void(VehicleController&)> set;
    std::function<float(const VehicleController&)> get;
};

class Settings : public VehicleTest, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(Settings, AValueThatMakesNoCarIsRefusedWithAnError) {
    VehicleController* c = car();
    const float before = GetParam().get(*c);
    // The capture starts after the car is built, so the count below covers the refused call and
    // not the setup.
    engine::LogCapture log;
    engine::Log::set_print(false);
    GetParam().set(*c);
    engine::Log::set_print(true);
    // Exact equality is right here, as a refused value must leave the old one untouched. It also
    // catches a stored NaN, which equals nothing, itself included.
    EXPECT_EQ(GetParam().get(*c), before);
    ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, GetParam().what));
}

// NaN makes every ordering comparison false, so a check like value <= 0 lets it through. Infinity
// likewise passes a check that only asks for a positive number.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, Settings,
    ::testing::Values(
        BadSetting{"max_speed", [](VehicleController& c) { c.set_max_speed(-10); },
                   [](const VehicleController& c) { return c.max_speed(); }},
        BadSetting{"max_speed", [](VehicleController& c) { c.set_max_speed(kNaN); },
                   [](const VehicleController& c) { return c.max_speed(); }},
        BadSetting{"max_engine_torque",
                   [](VehicleController& c) { c.set_max_engine_torque(kInfinity); },
                   [](const VehicleController& c) { return c.max_engine_torque(); }},
        BadSetting{"wheel_radius", [](VehicleController& c) { c.set_wheel_radius(0); },
                   [](const VehicleController& c) { return c.wheel_radius(); }},
        BadSetting{"suspension_distance",
                   [](VehicleController& c) { c.set_suspension_distance(-0.1f); },
                   [](const VehicleController& c) { return c.suspension_distance(); }},
        BadSetting{"indicator", [](VehicleController& c) { c.set_indicator(4); },
                   [](const VehicleController& c) { return float(c.indicator()); }},
        BadSetting{"indicator", [](VehicleController& c) { c.set_indicator(-1); },
                   [](const VehicleController& c) { return float(c.indicator()); }},
        BadSetting{"throttle", [](VehicleController& c) { c.set_throttle(kNaN); },
                   [](const VehicleController& c) { return c.throttle(); }}));

// Finite inputs out of range are pulled to the nearest limit, unlike the NaN throttle above, which
// is refused. Thus 3 becomes 1 and -7 becomes -1, while a brake of -1 becomes 0 because the brake
// has no negative side.
TEST_F(VehicleTest, InputsAreClampedToTheirRanges) {
    VehicleController* c = car();
    c->set_throttle(3);
    c->set_brake(-1);
    c->set_steer(-7);
    EXPECT_EQ(c->throttle(), 1.0f);
    EXPECT_EQ(c->brake(), 0.0f);
    EXPECT_EQ(c->steer(), -1.0f);
}

// A hold replaces only what speed() returns; forward_speed() keeps following the physics. The
// first second lets the car settle on its wheels before the reading is held.
TEST_F(VehicleTest, AHeldSpeedReadingStaysUntilReleased) {
    VehicleController* c = car();
    seconds(1);
    c->hold_speed_reading(55);
    EXPECT_EQ(c->speed(), 55.0f);
    c->set_throttle(1);
    seconds(1);
    // The car moves; the reading does not, and the real forward speed still shows.
    EXPECT_EQ(c->speed(), 55.0f);
    EXPECT_GT(c->forward_speed(), 10.0f);
    // A new hold takes over from the old one with no release in between.
    c->hold_speed_reading(20);
    EXPECT_EQ(c->speed(), 20.0f);
    c->release_speed_reading();
    // No step runs after the release, so the true speed has to show at once and not from the next
    // tick.
    EXPECT_NEAR(c->speed(), c->forward_speed(), 0.5f);
    EXPECT_FALSE(c->speed_reading_held());
}

// The three cars are ruled out in three different ways: the player flag, the component's enabled
// state and the object's active state. The world is never ticked here, so each change must count
// on the very next call.
TEST_F(VehicleTest, TheActivePlayerIsTheFirstUsablePlayerCar) {
    VehicleController* first = car({.name = "First"});
    VehicleController* second = car({.name = "Second", .position = glm::vec3(5, 0.35f, 0)});
    VehicleController* third = car({.name = "Third", .position = glm::vec3(10, 0.35f, 0)});
    EXPECT_EQ(VehicleController::active_player(), first);
    first->is_player = false;
    EXPECT_EQ(VehicleController::active_player(), second);
    second->set_enabled(false);
    EXPECT_EQ(VehicleController::active_player(), third);
    third->game_object().set_active(false);
    EXPECT_EQ(VehicleController::active_player(), nullptr);
    // First is still not a player and Third is still inactive, so Second is the only candidate.
    // Getting it back shows that a car passed over earlier is considered again.
    second->set_enabled(true);
    EXPECT_EQ(VehicleController::active_player(), second);
}

}  // namespace
}  // namespace vehicletest
