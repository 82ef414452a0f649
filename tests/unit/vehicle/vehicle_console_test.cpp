/*
 * Runs console scripts against a small car scene and checks the exit code, the console output, the
 * contact log and where the car ends up. The fixture builds the scene anew for each test, so a
 * script starts with the car near the origin and an empty log. Some scripts set readings or
 * deliver contacts directly, while others drive the car through the physics to a point or into the
 * wall. A table at the end pairs short scripts with the exit code and message they must give.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qa_console.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "tests/support/game_scene.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicle::VehicleController;
using Log = std::vector<std::string>;

// The console of the shared game-scene base over a scene built in code: the
// ground, a car, a tall zone tagged "zone", a disabled zone tagged "closed"
// and a wall tagged "Hurdle", each with a Probe.
class VehicleConsole : public gametest::GameScene {
  protected:
    // The car faces +Z from the origin, so driving straight takes it through the zone, z 38 to 42,
    // and on to the wall, whose near face is at z 79.5. Anything logged during the one frame run
    // here is cleared, so tests can compare the log from empty.
    VehicleConsole() {
        driver = scene.car({.torque = 600});
        // The Probe sits on the root beside the RigidBody, while the solid box is on the Body
        // child. Lines logged by the car therefore start with Car, but lines from the other side
        // name Body.
        driver->game_object().add_component<Probe>();
        zone = scene.box("Zone", glm::vec3(0, 1.5f, 40), glm::vec3(6, 3, 4), true);
        zone->game_object().set_tag("zone");
        zone->game_object().add_component<Probe>();
        engine::BoxCollider* closed =
            scene.box("Closed", glm::vec3(20, 1.5f, 0), glm::vec3(4, 3, 4), true);
        closed->game_object().set_tag("closed");
        closed->set_enabled(false);
        wall = scene.box("Wall", glm::vec3(0, 1, 80), glm::vec3(10, 2, 1));
        wall->game_object().set_tag("Hurdle");
        wall->game_object().add_component<Probe>();
        frame();
        contact_log().clear();
    }

    // world() comes from the base class, which is complete before this member is built. The scene
    // keeps only a reference to that world.
    DrivingScene scene{world()};
    VehicleController* driver = nullptr;
    engine::BoxCollider* zone = nullptr;
    engine::BoxCollider* wall = nullptr;
};

// The car stands still throughout, so the reading falls below 1 as soon as a hold ends. A speed of
// -1 ends the hold just as the word release does. The indicator reads 0 for off, 1 for right, 2
// for left and 3 for all.
TEST_F(VehicleConsole, HoldsTheSpeedReadingAndSetsTheIndicator) {
    EXPECT_EQ(run_script("car speed 45\n"
                         "expect VehicleController.speed == 45\n"
                         "run 1\n"
                         "expect VehicleController.speed == 45\n"
                         "car speed 31.5\n"
                         "expect VehicleController.speed == 31.5\n"
                         "car speed release\n"
                         "expect VehicleController.speed < 1\n"
                         "car speed 12\n"
                         "car speed -1\n"
                         "expect VehicleController.speed < 1\n"
                         "car indicator left\n"
                         "expect VehicleController.indicator == 2\n"
                         "car indicator right\n"
                         "expect VehicleController.indicator == 1\n"
                         "car indicator all\n"
                         "expect VehicleController.indicator == 3\n"
                         "car indicator off\n"
                         "expect VehicleController.indicator == 0\n"),
              cargame::QaConsole::kPassed)
        << console_output();
}

// No drive command runs, so the car's nose stays about 36 m short of the zone and the contacts
// come from the script. Four commands give two lines each, one per side. Scripts pick the target
// by tag, Hurdle, while the log shows the object name, Wall.
TEST_F(VehicleConsole, DeliversContactsToBothSidesAsThePhysicsWould) {
    ASSERT_EQ(run_script("enter zone\nstay zone\nexit zone\nhit Hurdle\n"),
              cargame::QaConsole::kPassed)
        << console_output();
    // The car's body was made before the zone and the wall, so its side hears first.
    EXPECT_EQ(contact_log(),
              (Log{"Car.enter(Zone)", "Zone.enter(Body)", "Car.stay(Zone)", "Zone.stay(Body)",
                   "Car.exit(Zone)", "Zone.exit(Body)", "Car.hit(Wall)", "Wall.hit(Body)"}));
}

// The numbers after drive are throttle, steer and time. The inputs must read 0 once a drive ends,
// or the car would carry on under the commands that follow.
TEST_F(VehicleConsole, DrivesForAWhileThenLetsGo) {
    EXPECT_EQ(run_script("drive 1 0 3\n"
                         "expect VehicleController.speed > 20\n"
                         "expect VehicleController.throttle == 0\n"
                         "drive brake 4\n"
                         "expect VehicleController.speed < 0.5\n"
                         "drive 0.5 -1 2\n"
                         "expect VehicleController.steer == 0\n"),
              cargame::QaConsole::kPassed)
        << console_output();
    // Left is negative x, the side of the left wheels. The first two drives are straight, so the
    // offset has to come from the third, at half throttle and full left steer.
    EXPECT_LT(driver->transform().position().x, -0.5f) << "steered left";
}

TEST_F(VehicleConsole, DrivesToPointsThroughTheCarsOwnInputs) {
    // Off to the left and back onto a line parallel to the start, then stuck
    // behind the wall: the drive gives up after its time.
    ASSERT_EQ(run_script("drive to -8 20 30\n"
                         "drive to -8 35 30\n"
                         "expect VehicleController.throttle == 0\n"
                         "expect VehicleController.steer == 0\n"),
              cargame::QaConsole::kPassed)
        << console_output();
    // Both points share x -8, so the second leg gives the car room to straighten up along +Z. The
    // tolerance is 1 m sideways but 3.5 m lengthwise, since the car may stop a little before or
    // after the point.
    const glm::vec3 at = driver->transform().position();
    EXPECT_NEAR(at.x, -8, 1.0);
    EXPECT_NEAR(at.z, 35, 3.5);
    EXPECT_GT(driver->transform().forward().z, 0.9f) << "not heading on along the line";
    // A straight line from (-8, 35) to (0, 100) meets the wall's near face at about x -2.5, inside
    // its span of -5 to 5. The command is well formed but cannot be carried out, so the result is
    // kFailed and not kScriptError.
    EXPECT_EQ(run_script("drive to 0 100 30\n"), cargame::QaConsole::kFailed);
    EXPECT_NE(console_output().find("did not reach the point in 120 s"), std::string::npos)
        << console_output();
}

// The third number is the speed in km/h, and its minus sign asks for reverse.
TEST_F(VehicleConsole, ReversesToPointsAlongTheLineBehindIt) {
    // Back and off to the right, then straight back along a line parallel to
    // the start, as into a parking bay: backwards all the way, never turning round.
    ASSERT_EQ(run_script("drive to 3.5 -12 -6\n"
                         "drive to 3.5 -24 -6\n"
                         "expect VehicleController.throttle == 0\n"
                         "expect VehicleController.brake == 0\n"
                         "expect VehicleController.steer == 0\n"),
              cargame::QaConsole::kPassed)
        << console_output();
    const glm::vec3 at = driver->transform().position();
    EXPECT_NEAR(at.x, 3.5, 1.0) << "off the line";
    EXPECT_NEAR(at.z, -24, 3.5);
    // The car has moved towards -Z, so a nose still pointing along +Z shows that it backed there.
    // A value above 0.9 allows about 25 degrees off the line; a car that had turned round would
    // give nearly -1.
    EXPECT_GT(driver->transform().forward().z, 0.9f) << "turned round";
}

TEST_F(VehicleConsole, DrivingIntoTheZoneAndTheWallGivesTheirEvents) {
    ASSERT_EQ(run_script("drive 1 0 6\n"), cargame::QaConsole::kPassed) << console_output();
    int enters = 0;
    int exits = 0;
    int hits = 0;
    // Only single events are counted, because the number of stay lines depends on how many steps
    // the car spends in the zone. Each comparison adds 1 on a match and 0 otherwise.
    for (const std::string& e : contact_log()) {
        enters += e == "Zone.enter(Body)";
        exits += e == "Zone.exit(Body)";
        hits += e == "Wall.hit(Body)";
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(hits, 1);
}

// An integer out of range is refused with a logged error and leaves the scheme at 2, yet the
// script goes on and passes. Clearing the log first ties the error to the value 7.
TEST_F(VehicleConsole, TheControlSchemeCanBeReadAndSet) {
    EXPECT_EQ(run_script("expect vehicle.control_scheme == 0\n"
                         "set vehicle.control_scheme 2\n"
                         "expect vehicle.control_scheme == 2\n"
                         "log clear\n"
                         "set vehicle.control_scheme 7\n"
                         "expect log.error has control scheme 7\n"
                         "expect vehicle.control_scheme == 2\n"),
              cargame::QaConsole::kPassed)
        << console_output();
}

// The text in says is searched for as a substring of the console output, so a case need only hold
// the telling part of a message.
struct Outcome {
    const char* script;
    int exit_code;
    const char* says;
};

class ConsoleOutcomes : public VehicleConsole, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ConsoleOutcomes, MistakesAndMissingThingsAreReportedClearly) {
    const Outcome& tc = GetParam();
    // The checks up to the matching set_print(true) must not be fatal: an ASSERT that failed here
    // would return early and leave printing off.
    engine::Log::set_print(false);
    EXPECT_EQ(run_script(tc.script), tc.exit_code) << console_output();
    engine::Log::set_print(true);
    EXPECT_NE(console_output().find(tc.says), std::string::npos) << console_output();
    // This holds for the passing case too: entering the disabled zone succeeds but reaches neither
    // side.
    EXPECT_EQ(contact_log(), Log{});
}

// kFailed marks a well-formed command that the scene cannot satisfy, such as hitting a trigger,
// and kScriptError a line that is itself wrong. The speed limit applies to the size of the number,
// so -200.5 is refused like 250, and 0 is refused because it gives no direction.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleOutcomes,
    ::testing::Values(
        Outcome{"enter nowhere\n", cargame::QaConsole::kFailed,
                "no active object is tagged nowhere"},
        Outcome{"hit zone\n", cargame::QaConsole::kFailed, "/Zone has no solid collider"},
        Outcome{"enter Hurdle\n", cargame::QaConsole::kFailed, "/Wall has no trigger collider"},
        Outcome{"enter closed\n", cargame::QaConsole::kPassed, "nothing delivered"},
        Outcome{"set VehicleController.enabled false\ncar speed 10\n", cargame::QaConsole::kFailed,
                "there is no active player vehicle"},
        Outcome{"set VehicleController.enabled false\nhit Hurdle\n", cargame::QaConsole::kFailed,
                "there is no active player vehicle"},
        Outcome{"set VehicleController.enabled false\ndrive 1 0 1\n", cargame::QaConsole::kFailed,
                "there is no active player vehicle"},
        Outcome{"car speed fast\n", cargame::QaConsole::kScriptError, "ERROR"},
        Outcome{"car speed\n", cargame::QaConsole::kScriptError, "car speed needs km/h"},
        Outcome{"car indicator up\n", cargame::QaConsole::kScriptError, "off, right, left or all"},
        Outcome{"car horn\n", cargame::QaConsole::kScriptError, "expected car speed"},
        Outcome{"drive 2 0 1\n", cargame::QaConsole::kScriptError,
                "the throttle goes from -1 to 1"},
        Outcome{"drive 1 0\n", cargame::QaConsole::kScriptError, "ERROR"},
        Outcome{"drive to 1 2 0\n", cargame::QaConsole::kScriptError, "a speed other than 0"},
        Outcome{"drive to 1 2 250\n", cargame::QaConsole::kScriptError,
                "at most 200 km/h either way"},
        Outcome{"drive to 1 2 -200.5\n", cargame::QaConsole::kScriptError,
                "at most 200 km/h either way"},
        Outcome{"drive to 1 2 nan\n", cargame::QaConsole::kScriptError, "is not a number"},
        Outcome{"drive to 1 2\n", cargame::QaConsole::kScriptError, "km/h after drive to x z"},
        Outcome{"enter\n", cargame::QaConsole::kScriptError, "enter needs a tag"},
        Outcome{"set vehicle.control_scheme \"wheel\"\n", cargame::QaConsole::kScriptError,
                "vehicle.control_scheme takes 0, 1 or 2"}));

}  // namespace
}  // namespace vehicletest
