#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/unit/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::GameObject;

// A cube at 10 m/s through a 2 m trigger box at the origin.
class TriggerPass : public PhysicsTest {
  protected:
    TriggerPass() {
        zone = box("Zone", glm::vec3(0), glm::vec3(2), true);
        body = cube("Car", glm::vec3(-4, 0, 0), glm::vec3(10, 0, 0));
        zone_probe = probe(zone);
        car_probe = probe(body);
    }
    engine::BoxCollider* zone;
    engine::RigidBody* body;
    Probe* zone_probe;
    Probe* car_probe;
};

TEST_F(TriggerPass, EntersOnceStaysEveryStepInsideAndExitsOnce) {
    steps(60);
    const Log log = take_log();
    Log zone_side;
    for (const std::string& e : log)
        if (e.rfind("Zone.", 0) == 0) zone_side.push_back(e);

    ASSERT_GE(zone_side.size(), 3u);
    EXPECT_EQ(zone_side.front(), "Zone.enter(Car)");
    EXPECT_EQ(zone_side.back(), "Zone.exit(Car)");
    for (size_t i = 1; i + 1 < zone_side.size(); ++i) EXPECT_EQ(zone_side[i], "Zone.stay(Car)");
    // Overlapping from x = -1.5 to 1.5 at 0.2 m a step: a stay on each step between.
    EXPECT_GE(zone_side.size() - 2, 13u);
    EXPECT_LE(zone_side.size() - 2, 15u);
    // The car hears the same, about the zone.
    EXPECT_EQ(count(log, "Car.enter(Zone)"), 1);
    EXPECT_EQ(count(log, "Car.exit(Zone)"), 1);
    EXPECT_EQ(count(log, "Car.stay(Zone)"), static_cast<int>(zone_side.size() - 2));

    // Enter while overlapping, exit once clear, and the trigger never pushed.
    EXPECT_GT(zone_probe->other_positions.front().x, -1.5f);
    EXPECT_GT(zone_probe->other_positions.back().x, 1.5f);
    EXPECT_FLOAT_EQ(body->velocity().x, 10.0f);
    EXPECT_NEAR(body->transform().position().x, -4.0f + 60 * 0.2f, 1e-3f);
}

// Ways a pair stops: none of them reports an exit, and nothing else follows.
struct PassScene {
    engine::World& world;
    engine::BoxCollider* zone;
    engine::RigidBody* body;
};

struct LeaveCase {
    const char* what;
    std::function<void(const PassScene&)> leave;
    std::function<void(const PassScene&)> come_back;  // empty: cannot come back
};

class TriggerLeave : public TriggerPass, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeave, LeavesWithoutExitAndComesBackWithANewEnter) {
    const LeaveCase& tc = GetParam();
    body->set_velocity(glm::vec3(0));
    body->transform().set_position(glm::vec3(0));
    steps(3);
    EXPECT_EQ(take_log(), (Log{"Zone.enter(Car)", "Car.enter(Zone)", "Zone.stay(Car)",
                               "Car.stay(Zone)", "Zone.stay(Car)", "Car.stay(Zone)"}));

    tc.leave(PassScene{world, zone, body});
    steps(5);
    EXPECT_EQ(take_log(), Log{});

    if (!tc.come_back) return;
    tc.come_back(PassScene{world, zone, body});
    steps(2);
    EXPECT_EQ(take_log(),
              (Log{"Zone.enter(Car)", "Car.enter(Zone)", "Zone.stay(Car)", "Car.stay(Zone)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLeave,
    ::testing::Values(
        LeaveCase{"DisableTrigger", [](const PassScene& t) { t.zone->set_enabled(false); },
                  [](const PassScene& t) { t.zone->set_enabled(true); }},
        LeaveCase{"DisableCarCollider",
                  [](const PassScene& t) {
                      t.body->get_component<engine::BoxCollider>()->set_enabled(false);
                  },
                  [](const PassScene& t) {
                      t.body->get_component<engine::BoxCollider>()->set_enabled(true);
                  }},
        LeaveCase{"DeactivateZoneObject",
                  [](const PassScene& t) { t.zone->game_object().set_active(false); },
                  [](const PassScene& t) { t.zone->game_object().set_active(true); }},
        LeaveCase{"DeactivateCarObject",
                  [](const PassScene& t) { t.body->game_object().set_active(false); },
                  [](const PassScene& t) { t.body->game_object().set_active(true); }},
        LeaveCase{"DestroyTrigger", [](const PassScene& t) { t.world.destroy(t.zone); }, nullptr},
        LeaveCase{"DestroyCar", [](const PassScene& t) { t.world.destroy(&t.body->game_object()); },
                  nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

// Who hears a child collider's contacts.
struct HearCase {
    const char* what;
    bool collider_on_child;
    Log expected;
};

class TriggerHearers : public PhysicsTest, public ::testing::WithParamInterface<HearCase> {};

TEST_P(TriggerHearers, BodyObjectHearsItsPartsOnceAndDisabledBehavioursNot) {
    const HearCase& tc = GetParam();
    probe(box("Zone", glm::vec3(0), glm::vec3(2), true));
    GameObject* car = world.create_object("Car");
    car->transform().set_position(glm::vec3(-2, 0, 0));
    make_body(*car, glm::vec3(10, 0, 0), false);
    car->add_component<Probe>();
    car->add_component<Probe>()->set_enabled(false);
    car->add_component<PlainProbe>();
    if (tc.collider_on_child) {
        probe(box("Bumper", glm::vec3(0), glm::vec3(1), false, car));
    } else {
        car->add_component<engine::BoxCollider>();
    }

    steps(5);
    Log enters;
    for (const std::string& e : take_log())
        if (e.find("enter") != std::string::npos) enters.push_back(e);
    EXPECT_EQ(enters, tc.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerHearers,
                         ::testing::Values(
                             // The zone was made first, so its side hears first; the child's own
                             // object before the body's.
                             HearCase{"ColliderOnChild",
                                      true,
                                      {"Zone.enter(Bumper)", "Bumper.enter(Zone)",
                                       "Car.enter(Zone)", "Car.plain.enter(Zone)"}},
                             HearCase{
                                 "ColliderOnBodyObject",
                                 false,
                                 {"Zone.enter(Car)", "Car.enter(Zone)", "Car.plain.enter(Zone)"}}),
                         [](const auto& info) { return std::string(info.param.what); });

// A trigger riding on a body reports static colliders it passes, and pushes nothing.
TEST_F(PhysicsTest, TriggerOnABodySeesStaticCollidersAndPushesNothing) {
    probe(box("Wall", glm::vec3(0), glm::vec3(1, 4, 4)));
    GameObject* car = world.create_object("Car");
    car->transform().set_position(glm::vec3(-3, 0, 0));
    engine::RigidBody* body = make_body(*car, glm::vec3(10, 0, 0), false);
    probe(box("Sensor", glm::vec3(0), glm::vec3(1), true, car));

    steps(40);
    const Log log = take_log();
    EXPECT_EQ(count(log, "Wall.enter(Sensor)"), 1);
    EXPECT_EQ(count(log, "Sensor.enter(Wall)"), 1);
    EXPECT_EQ(count(log, "Sensor.exit(Wall)"), 1);
    EXPECT_FLOAT_EQ(body->velocity().x, 10.0f);
}

}  // namespace
}  // namespace physicstest
