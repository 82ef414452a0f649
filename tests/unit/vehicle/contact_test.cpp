#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicle::VehicleController;
using Log = std::vector<std::string>;

// What one side heard, stays counted apart: {"Zone.enter(Body)", "Zone.exit(Body)"}.
Log heard_by(const Log& log, const std::string& who, int* stays) {
    Log out;
    for (const std::string& e : log) {
        if (e.rfind(who + ".", 0) != 0) continue;
        if (e.find(".stay(") != std::string::npos)
            ++*stays;
        else
            out.push_back(e);
    }
    return out;
}

class Contacts : public VehicleTest {
  protected:
    Contacts() {
        driver = car({.torque = 600});
        driver->game_object().add_component<Probe>();
        seconds(1);
        take_log();
    }

    Probe* probe(engine::BoxCollider* c) { return c->game_object().add_component<Probe>(); }

    // Full throttle until the car's nose passes z (or the time runs out).
    void drive_to(float z, double limit = 10) {
        driver->set_throttle(1);
        for (int i = 0; i < limit * kStepsPerSecond && driver->transform().position().z < z; ++i)
            steps(1);
    }

    VehicleController* driver = nullptr;
};

// A zone tall enough for the car's body, as every zone of the game is.
TEST_F(Contacts, DrivingThroughATallZoneEntersStaysAndExits) {
    probe(box("Zone", glm::vec3(0, 1.5f, 20), glm::vec3(6, 3, 4), true));
    drive_to(40);
    const Log log = take_log();
    int zone_stays = 0;
    int car_stays = 0;
    EXPECT_EQ(heard_by(log, "Zone", &zone_stays), (Log{"Zone.enter(Body)", "Zone.exit(Body)"}));
    EXPECT_EQ(heard_by(log, "Car", &car_stays), (Log{"Car.enter(Zone)", "Car.exit(Zone)"}));
    EXPECT_GE(zone_stays, 3);
    EXPECT_EQ(car_stays, zone_stays);
}

// The wheel rays pass through a zone lying on the road: the car neither
// sinks nor jumps, though its body, riding above it, never touches it.
TEST_F(Contacts, ALowZoneOnTheRoadNeitherHoldsNorReportsTheCar) {
    probe(box("Mat", glm::vec3(0, 0.1f, 20), glm::vec3(6, 0.2f, 8), true));
    const float ride = driver->transform().position().y;
    driver->set_throttle(1);
    float lowest = ride;
    float highest = ride;
    for (int i = 0; i < 5 * kStepsPerSecond; ++i) {
        steps(1);
        lowest = std::min(lowest, driver->transform().position().y);
        highest = std::max(highest, driver->transform().position().y);
    }
    EXPECT_GT(driver->transform().position().z, 30.0f);
    EXPECT_NEAR(lowest, ride, 0.03f);
    EXPECT_NEAR(highest, ride, 0.03f);
    EXPECT_EQ(take_log(), Log{});
}

TEST_F(Contacts, ACollisionIsReportedOncePerContactStart) {
    engine::BoxCollider* wall = box("Wall", glm::vec3(0, 1, 15), glm::vec3(8, 2, 1));
    wall->game_object().set_tag("Hurdle");
    probe(wall);
    drive_to(20, 4);
    // Pushing on against the wall is one contact.
    seconds(2);
    EXPECT_EQ(take_log(), (Log{"Car.hit(Wall)", "Wall.hit(Body)"}));

    driver->set_throttle(-1);
    seconds(2);
    driver->set_throttle(1);
    seconds(3);
    EXPECT_EQ(take_log(), (Log{"Car.hit(Wall)", "Wall.hit(Body)"}));
}

TEST_F(Contacts, ADisabledZoneStopsReporting) {
    engine::BoxCollider* zone = box("Zone", glm::vec3(0, 1.5f, 12), glm::vec3(6, 3, 12), true);
    probe(zone);
    driver->set_throttle(0.3f);
    while (driver->transform().position().z < 9) steps(1);
    int stays = 0;
    EXPECT_EQ(heard_by(take_log(), "Zone", &stays), Log{"Zone.enter(Body)"});
    EXPECT_GT(stays, 0);

    zone->set_enabled(false);
    drive_to(40);
    EXPECT_EQ(take_log(), Log{});

    // Switched on again round the car, it is entered anew.
    zone->set_enabled(true);
    zone->game_object().transform().set_position(driver->transform().position());
    steps(2);
    EXPECT_EQ(heard_by(take_log(), "Zone", &stays), Log{"Zone.enter(Body)"});
}

}  // namespace
}  // namespace vehicletest
