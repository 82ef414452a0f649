/*
 * Checks which contact callbacks are delivered, in what order and with what data, by comparing the
 * probes' shared log with exact lists. The landing tests drop a cube on a static floor, and the
 * teardown cases drive a two-part car into a trigger whose handler removes, disables or moves
 * something during delivery. Taking the log also empties it, so each comparison sees only events
 * since the last one.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/unit/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::GameObject;

// A cube dropped on a tagged static floor (top face at y = 0.5).
class Landing : public PhysicsTest {
  protected:
    Landing() {
        floor = box("Floor", glm::vec3(0), glm::vec3(10, 1, 10));
        floor->game_object().set_tag("Hurdle");
        body = cube("Car", glm::vec3(0, 2, 0), glm::vec3(0), true);
        car_probe = probe(body);
        floor_probe = probe(floor);
    }
    engine::BoxCollider* floor;
    engine::RigidBody* body;
    Probe* car_probe;
    Probe* floor_probe;
};

// The 100 steps last 2 s, long enough to fall 1 m and then rest, so repeated reports from the
// resting contact would show up in the log.
TEST_F(Landing, ReportsOncePerContactStartEvenWhileResting) {
    steps(100);
    EXPECT_EQ(take_log(), (Log{"Floor.hit(Car)", "Car.hit(Floor)"}));
    EXPECT_NEAR(body->transform().position().y, 1.0f, 0.05f);

    ASSERT_EQ(car_probe->hits.size(), 1u);
    // This refers into the probe's list, which grows at the second landing, so it must be used
    // only before then.
    const engine::Collision& hit = car_probe->hits.front();
    EXPECT_EQ(hit.game_object, &floor->game_object());
    EXPECT_EQ(hit.game_object->tag(), "Hurdle");
    // The floor has no body, so the car's report carries none, while the floor's report names the
    // car's.
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The floor comes up at the falling car; the car goes down into the floor.
    EXPECT_GT(hit.relative_velocity.y, 3.0f);
    EXPECT_NEAR(hit.contact_point.y, 0.5f, 0.05f);
    ASSERT_EQ(floor_probe->hits.size(), 1u);
    EXPECT_EQ(floor_probe->hits.front().rigidbody, body);
    EXPECT_EQ(floor_probe->hits.front().relative_velocity, -hit.relative_velocity);

    // Lifted by code and dropped again: a new contact, a new report.
    body->transform().set_position(glm::vec3(0, 3, 0));
    steps(100);
    EXPECT_EQ(take_log(), (Log{"Floor.hit(Car)", "Car.hit(Floor)"}));
}

// The crate sits half sunk in the floor, and the floor still has its probe. The car is destroyed
// before the first step so that it cannot add a hit.
TEST_F(Landing, TwoStaticCollidersNeverReport) {
    box("Crate", glm::vec3(0, 0.5f, 0), glm::vec3(1));
    world.destroy(&body->game_object());
    steps(10);
    EXPECT_EQ(take_log(), Log{});
}

// A handler that tears things down mid-delivery: later callbacks of that
// contact are dropped, the frame goes on and nothing freed is touched.
struct TeardownCase {
    const char* what;
    // Runs inside the zone's enter callback, after that entry is logged and before the other side
    // is told.
    std::function<void(Probe& self, engine::Collider& other)> act;
    Log expected;
};

class TriggerTeardown : public PhysicsTest, public ::testing::WithParamInterface<TeardownCase> {};

// Bumper's front face starts 0.3 m from the zone and Tail's 0.7 m. At 0.2 m a step they enter on
// steps 2 and 4, so the handler first acts while Tail is still outside.
TEST_P(TriggerTeardown, HandlersMayDestroyDisableOrMoveDuringDelivery) {
    const TeardownCase& tc = GetParam();
    probe(box("Zone", glm::vec3(0), glm::vec3(2), true))->on_enter = tc.act;
    GameObject* car = world.create_object("Car");
    car->transform().set_position(glm::vec3(-2, 0, 0));
    make_body(*car, glm::vec3(10, 0, 0), false);
    car->add_component<Probe>();
    probe(box("Bumper", glm::vec3(0.2f, 0, 0), glm::vec3(1), false, car));
    probe(box("Tail", glm::vec3(-0.2f, 0, 0), glm::vec3(1), false, car));

    // Far enough, at 6 m, to carry an undisturbed car right through the zone.
    steps(30);
    Log enters;
    // Stay events are left out, because their number depends on how long the overlap lasts.
    for (const std::string& e : take_log())
        if (e.find("enter") != std::string::npos || e.find("exit") != std::string::npos)
            enters.push_back(e);
    EXPECT_EQ(enters, tc.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTeardown,
    ::testing::Values(
        TeardownCase{"DestroyOtherRoot",
                     [](Probe&, engine::Collider& other) {
                         // Takes the whole car, so Tail never arrives.
                         engine::destroy(&other.attached_rigidbody()->game_object());
                     },
                     {"Zone.enter(Bumper)"}},
        TeardownCase{"DestroyOtherPart",
                     [](Probe&, engine::Collider& other) { engine::destroy(&other.game_object()); },
                     {"Zone.enter(Bumper)", "Zone.enter(Tail)"}},
        TeardownCase{"DisableItself",
                     [](Probe& self, engine::Collider&) {
                         // Ends the overlap without any exit being reported.
                         self.get_component<engine::BoxCollider>()->set_enabled(false);
                     },
                     {"Zone.enter(Bumper)"}},
        TeardownCase{"DestroyItsOwnObject",
                     [](Probe& self, engine::Collider&) { engine::destroy(&self.game_object()); },
                     {"Zone.enter(Bumper)"}},
        TeardownCase{"MoveOtherAway",
                     [](Probe&, engine::Collider& other) {
                         // Nothing is destroyed here, so the remaining enter callbacks still
                         // arrive and the exits follow.
                         other.attached_rigidbody()->transform().set_position(glm::vec3(0, 50, 0));
                     },
                     {"Zone.enter(Bumper)", "Bumper.enter(Zone)", "Car.enter(Zone)",
                      "Zone.exit(Bumper)", "Bumper.exit(Zone)", "Car.exit(Zone)"}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace physicstest
