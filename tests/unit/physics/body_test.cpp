/*
 * Builds small scenes of boxes, spheres and bodies, advances them in steps of 1/50 s and compares
 * poses, velocities, raycast hits and logged events with values worked out from that step. Fixture
 * tests share one pattern: place objects, tick the fixture's world, then query it. Raycasts can
 * follow placement directly, while motion and contacts need a tick first. The determinism and
 * lifetime tests build their own worlds, so the scene runner has to empty the process-wide contact
 * log itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/sphere_collider.h"
#include "tests/unit/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::RigidBody;

// Goes through the registered field rather than a C++ setter, so the property's name and setter
// are tested too. A failed ASSERT returns from this helper only; the calling test records the
// failure and carries on.
void set_property(engine::Component& c, const char* name, const engine::Value& v) {
    const engine::FieldInfo* f = c.class_info().find_field(name);
    ASSERT_NE(f, nullptr) << name;
    ASSERT_TRUE(f->set) << name;
    f->set(&c, v);
}

// The name must be a registered field: a function that returns a value cannot use ASSERT to stop
// on a null lookup.
engine::Value get_property(const engine::Component& c, const char* name) {
    return c.class_info().find_field(name)->get(&c);
}

// Freezing has to stop a body that is already moving, and hold it against gravity, added forces
// and a collision all at once.
TEST_F(PhysicsTest, FrozenBodyStaysUnderGravityAndPushes) {
    RigidBody* body = cube("Car", glm::vec3(0, 5, 0), glm::vec3(3, 0, 0), true);
    RigidBody* pusher = cube("Pusher", glm::vec3(-3, 5, 0), glm::vec3(8, 0, 0));
    // One step puts the body in motion before the freeze. The cubes' faces are then 1.9 m apart,
    // which the pusher closes at 0.16 m a step, so it arrives after about 12 of the 60 steps
    // below.
    steps(1);
    set_property(*body, "frozen", true);
    EXPECT_EQ(get_property(*body, "frozen"), engine::Value(true));
    EXPECT_TRUE(body->freezes(RigidBody::kFreezeAll));
    const glm::vec3 held = body->transform().position();
    const glm::quat turned = body->transform().rotation();

    for (int i = 0; i < 60; ++i) {
        body->add_force(glm::vec3(500, 500, 0));
        steps(1);
    }
    // Exact equality is intended: a frozen pose may not drift even by rounding.
    EXPECT_EQ(body->transform().position(), held);
    EXPECT_EQ(body->transform().rotation(), turned);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    // Unhindered, the pusher would cover 60 * 0.16 = 9.6 m and end near x = 6.8, well past the
    // held body.
    EXPECT_LT(pusher->transform().position().x, held.x);  // it hit and stopped

    // Gravity must take hold again after the thaw, without a new velocity or force from the test.
    set_property(*body, "frozen", false);
    steps(10);
    EXPECT_LT(body->transform().position().y, held.y);
}

// 25 steps are 0.5 s, so 2 m/s along the free x axis gives 1 m while gravity is held off on y. One
// frozen axis must not make the combined property read as true.
TEST_F(PhysicsTest, SingleAxisFreezeHoldsOnlyThatAxis) {
    RigidBody* body = cube("Car", glm::vec3(0, 5, 0), glm::vec3(2, 0, 0), true);
    set_property(*body, "freeze_position_y", true);
    steps(25);
    EXPECT_FLOAT_EQ(body->transform().position().y, 5.0f);
    EXPECT_NEAR(body->transform().position().x, 1.0f, 1e-4f);
    EXPECT_EQ(get_property(*body, "frozen"), engine::Value(false));
}

// The two bodies run 10 m apart on z so that they never touch, and differ only in drag. After 50
// steps the dragged one keeps 10 / 1.02^50, about 3.715 m/s; a continuous decay would give 3.679,
// which the tolerance tells apart.
TEST_F(PhysicsTest, LinearDragSlowsBySameRuleEachStep) {
    RigidBody* free_body = cube("Free", glm::vec3(0, 0, 0), glm::vec3(10, 0, 0));
    RigidBody* dragged = cube("Dragged", glm::vec3(0, 0, 10), glm::vec3(10, 0, 0));
    set_property(*dragged, "linear_drag", 1.0f);
    EXPECT_EQ(get_property(*dragged, "linear_drag"), engine::Value(1.0f));
    steps(50);
    EXPECT_FLOAT_EQ(free_body->velocity().x, 10.0f);
    // velocity *= 1 / (1 + drag * dt) each step.
    EXPECT_NEAR(dragged->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 1e-3f);
    EXPECT_LT(dragged->transform().position().x, free_body->transform().position().x);
}

// A position set from code must reach the simulation for a moving body and for a collider without
// one, and must not cost the body its velocity.
TEST_F(PhysicsTest, CodeMovesCarryBodiesAndStaticColliders) {
    RigidBody* body = cube("Car", glm::vec3(0), glm::vec3(1, 0, 0));
    engine::BoxCollider* wall = box("Wall", glm::vec3(0, 0, 20), glm::vec3(4, 4, 1));
    steps(5);
    body->transform().set_position(glm::vec3(0, 10, 0));
    wall->transform().set_position(glm::vec3(0, 0, -20));
    steps(1);
    // Counted from the new position: one step at 1 m/s adds 0.02. The 0.1 m travelled before the
    // move is gone.
    EXPECT_NEAR(body->transform().position().x, 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(body->transform().position().y, 10.0f);
    EXPECT_FLOAT_EQ(body->velocity().x, 1.0f);

    // The wall is 1 m thick and centred at z = -20, so its near face is 19.5 m from the origin.
    // The body, now at y = 10, is clear of the ray.
    const auto hit = physics().raycast(glm::vec3(0, 0, 0), glm::vec3(0, 0, -50));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, wall);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
}

// The mover is driven only through its transform: 50 moves of 0.05 m take it from -2 to 0.5. Its
// leading face ends at x = 1, so a crate just touching it would be centred at 1.5; the looser
// bound leaves room for overlap.
TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    RigidBody* mover = cube("Mover", glm::vec3(-2, 0, 0), glm::vec3(0));
    mover->set_is_kinematic(true);
    RigidBody* crate = cube("Crate", glm::vec3(0, 0, 0), glm::vec3(0));
    for (int i = 0; i < 50; ++i) {
        mover->transform().translate(glm::vec3(0.05f, 0, 0));
        steps(1);
    }
    EXPECT_NEAR(mover->transform().position().x, 0.5f, 1e-4f);
    EXPECT_GT(crate->transform().position().x, 0.9f);
}

// Steps are counted as well as positions compared, since a step that moved nothing would otherwise
// go unnoticed.
TEST_F(PhysicsTest, TimeScaleZeroStepsNothing) {
    RigidBody* body = cube("Car", glm::vec3(0), glm::vec3(5, 0, 0), true);
    steps(2);
    const uint64_t stepped = physics().step_count();
    const glm::vec3 at = body->transform().position();
    engine::Time::set_time_scale(0);
    // These frames add up to 0.5 s, or 25 steps if the scale were ignored.
    for (int i = 0; i < 30; ++i) world.tick(1.0 / 60);
    EXPECT_EQ(physics().step_count(), stepped);
    EXPECT_EQ(body->transform().position(), at);
    engine::Time::set_time_scale(1);
    // Exactly one more step shows that the stopped frames left no backlog to catch up on.
    steps(1);
    EXPECT_EQ(physics().step_count(), stepped + 1);
}

// The root has a body but no collider of its own, and its parts are added after the body, so they
// must join it late. Their positions are local to the car, which puts them at x = -1 and x = 1, 4
// m up.
TEST_F(PhysicsTest, BodyIsMadeOfItsPartsColliders) {
    box("Floor", glm::vec3(0), glm::vec3(20, 1, 20));
    GameObject* car = world.create_object("Car");
    car->transform().set_position(glm::vec3(0, 4, 0));
    RigidBody* body = make_body(*car, glm::vec3(0), true);
    box("Left", glm::vec3(-1, 0, 0), glm::vec3(1), false, car);
    box("Right", glm::vec3(1, 0, 0), glm::vec3(1), false, car);
    steps(150);
    // Both parts rest on the floor's top (y 0.5); the root between them stays level.
    EXPECT_NEAR(car->transform().position().y, 1.0f, 0.05f);
    EXPECT_NEAR(car->transform().position().x, 0.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, so only the size of w tells whether the
    // car is level.
    EXPECT_NEAR(std::abs(car->transform().rotation().w), 1.0f, 1e-3f);

    // The hit names the part that was struck; the body is reached through that part.
    const auto hit = physics().raycast(glm::vec3(1, 10, 0), glm::vec3(1, -10, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Right");
    EXPECT_EQ(hit->collider->attached_rigidbody(), body);
}

// The ray runs down through the car (top at 2.5), the trigger (top at 1) and the ground (top at
// 0). The car is met first; with its body left out, the ray must also pass the trigger before it
// stops at the ground, 4 m from its start.
TEST_F(PhysicsTest, RaycastSeesOnlySolidsAndCanLeaveABodyOut) {
    box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20));
    box("LowZone", glm::vec3(0, 0.5f, 0), glm::vec3(4, 1, 4), true);
    RigidBody* car = cube("Car", glm::vec3(0, 2, 0), glm::vec3(0));
    const glm::vec3 from(0, 4, 0);
    const glm::vec3 to(0, -4, 0);

    auto hit = physics().raycast(from, to);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Car");
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-4f);

    hit = physics().raycast(from, to, car);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Ground");
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    // The ground reaches only 10 m from the centre, so a ray at x = 50 has nothing to meet.
    EXPECT_FALSE(physics().raycast(glm::vec3(50, 2, 0), glm::vec3(50, -5, 0)).has_value());
}

// A large flat box shows up precision loss that small shapes hide.
TEST_F(PhysicsTest, RaycastIsExactOnALongGroundBox) {
    box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(2000, 1, 2000));
    int misses = 0;
    float worst = 0;
    for (int i = 0; i < 500; ++i) {
        // The two multipliers scatter the starts repeatably between -950 and 949, inside the
        // ground's 1000 m half width. For i = 100 they give 1800 and 1500, so x = 850 and z = 550.
        const glm::vec3 at(-950.0f + static_cast<float>(i * 37 % 1900), 1,
                           -950.0f + static_cast<float>(i * 53 % 1900));
        const auto hit = physics().raycast(at, at + glm::vec3(0.3f, -2, 0));
        if (!hit) {
            // Misses are counted instead of ending the test, so a failure tells how many of the
            // 500 rays went through.
            ++misses;
            continue;
        }
        // The top face lies at y = 0, so the height of the hit is itself the error.
        worst = std::max(worst, std::abs(hit->point.y));
    }
    EXPECT_EQ(misses, 0);
    EXPECT_LT(worst, 1e-3f);
}

// Expected hits worked out by hand.
struct RayCase {
    const char* what;
    glm::vec3 from;
    glm::vec3 to;
    const char* collider;  // nullptr: no hit
    // Rows that expect no hit leave these at zero; the loop moves on before it would compare them.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// The turned face satisfies -0.5 * x - 0.866 * z = 1. At x = 0.3 that gives z = -1.15 / 0.866 =
// -1.3279, the expected point. Rays that start inside a shape must not report it, and one that
// ends at y = 2 stays short of the sphere's top at 1.5.
TEST_F(PhysicsTest, RaycastMeetsEachShapeOnItsSurface) {
    // A 2 m box turned 30 degrees: its -z face looks along (-0.5, 0, -0.866).
    engine::BoxCollider* turned = box("Turned", glm::vec3(0, 0, 0), glm::vec3(2));
    turned->transform().set_euler_angles(glm::vec3(0, 30, 0));
    GameObject* ball = world.create_object("Ball");
    ball->transform().set_position(glm::vec3(10, 0, 0));
    ball->add_component<engine::SphereCollider>()->set_radius(1.5f);
    const RayCase cases[] = {
        {"turned box",
         {0.3f, 0, -5},
         {0.3f, 0, 5},
         "Turned",
         {0.3f, 0, -1.327906f},
         {-0.5f, 0, -0.8660254f}},
        {"sphere", {10, 5, 0}, {10, -5, 0}, "Ball", {10, 1.5f, 0}, {0, 1, 0}},
        {"from inside the box", {0, 0, 0}, {0, 0, 5}, nullptr},
        {"from inside the sphere", {10, 0, 0}, {10, 0, 5}, nullptr},
        {"short of the sphere", {10, 5, 0}, {10, 2, 0}, nullptr},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = physics().raycast(c.from, c.to);
        if (!c.collider) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->name(), c.collider);
        EXPECT_NEAR(glm::length(hit->point - c.point), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit->normal - c.normal), 0.0f, 1e-4f);
    }
}

// A collider must follow its place in the hierarchy: static on its own, part of the body once
// parented, static again when released.
TEST_F(PhysicsTest, ReparentingMovesCollidersBetweenStaticAndBodies) {
    RigidBody* body = cube("Car", glm::vec3(0), glm::vec3(1, 0, 0));
    engine::BoxCollider* crate = box("Crate", glm::vec3(5, 0, 0), glm::vec3(1));
    steps(1);
    EXPECT_EQ(crate->attached_rigidbody(), nullptr);

    // The crate keeps its world position when parented, so ten steps at 1 m/s carry it from 5 to
    // 5.2. Keeping 5 as a local offset instead would add the body's first 0.02 m and give 5.22.
    crate->game_object().set_parent(&body->game_object(), true);
    steps(10);
    EXPECT_EQ(crate->attached_rigidbody(), body);
    const float carried_x = crate->transform().position().x;
    EXPECT_NEAR(carried_x, 5.2f, 1e-3f);
    auto hit = physics().raycast(glm::vec3(carried_x, 5, 0), glm::vec3(carried_x, -5, 0), body);
    EXPECT_FALSE(hit.has_value());  // part of the body now
    hit = physics().raycast(glm::vec3(carried_x, 5, 0), glm::vec3(carried_x, -5, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, crate);

    crate->game_object().set_parent(nullptr, true);
    steps(10);
    EXPECT_EQ(crate->attached_rigidbody(), nullptr);
    // The body moves on for ten more steps, so an unchanged x proves the crate was let go.
    EXPECT_FLOAT_EQ(crate->transform().position().x, carried_x);
    // Leaving the body out no longer hides the crate.
    hit = physics().raycast(glm::vec3(carried_x, 5, 0), glm::vec3(carried_x, -5, 0), body);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, crate);
}

// The probe logs before it runs its handler, so the zone's entry appears although the handler
// throws. The exception must not escape the tick or cost the car its own callback.
TEST_F(PhysicsTest, ThrowingHandlerIsLoggedAndTheOtherSideStillHears) {
    engine::LogCapture capture;
    probe(box("Zone", glm::vec3(0), glm::vec3(2), true))->on_enter = [](Probe&, engine::Collider&) {
        throw std::runtime_error("zone script broke");
    };
    probe(cube("Car", glm::vec3(0), glm::vec3(0)));
    steps(1);
    EXPECT_EQ(take_log(), (Log{"Zone.enter(Car)", "Car.enter(Zone)"}));
    EXPECT_TRUE(
        capture.has(engine::LogLevel::Error, "on_trigger_enter on Zone threw: zone script broke"));
}

// A NaN size leaves the cube at 1, while a negative one is taken by its magnitude.
TEST_F(PhysicsTest, BadValuesAreReportedAndReplaced) {
    engine::LogCapture capture;
    RigidBody* body = cube("Car", glm::vec3(0), glm::vec3(0));
    auto* collider = body->get_component<engine::BoxCollider>();
    body->set_mass(-2);
    EXPECT_GT(body->mass(), 0.0f);
    body->set_linear_drag(-1);
    EXPECT_EQ(body->linear_drag(), 0.0f);
    collider->set_size(glm::vec3(NAN, 1, 1));
    EXPECT_EQ(collider->size(), glm::vec3(1));
    collider->set_size(glm::vec3(-2, 1, 1));
    EXPECT_EQ(collider->size(), glm::vec3(2, 1, 1));
    body->set_velocity(glm::vec3(INFINITY, 0, 0));
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    EXPECT_FALSE(physics().raycast(glm::vec3(NAN), glm::vec3(0)).has_value());
    // Six bad inputs, the raycast included, make six reports.
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 3);
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 3);
    // A NaN that had slipped into the body would make this position compare unequal.
    steps(5);
    EXPECT_EQ(body->transform().position(), glm::vec3(0));
}

// The whole state after a run: poses, velocities and the events in order.
struct RunResult {
    // Ten floats for each body: position, rotation as w, x, y, z, then velocity.
    std::vector<float> numbers;
    Log events;
};

// Builds the same scene from scratch on every call, so two calls may differ only through state
// left outside the world or an unstable order inside it.
RunResult run_scene() {
    // No fixture clears the log here, and the first run's events would otherwise be counted in the
    // second.
    contact_log().clear();
    RunResult out;
    {
        engine::World world;
        auto add_box = [&](const char* name, glm::vec3 at, glm::vec3 size, bool trigger) {
            GameObject* o = world.create_object(name);
            o->transform().set_position(at);
            auto* c = o->add_component<engine::BoxCollider>();
            c->set_size(size);
            c->set_is_trigger(trigger);
            o->add_component<Probe>();
            return o;
        };
        add_box("Floor", glm::vec3(0), glm::vec3(20, 1, 20), false);
        add_box("Zone", glm::vec3(2, 1.5f, 0), glm::vec3(2, 2, 2), true);
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 6; ++i) {
            // The crates are staggered, tilted and sent different ways to get many uneven
            // contacts. Crate 2 starts at (0.6, 4.2, 0.2) with x velocity 0.2; crate 3 already
            // moves the other way at -0.2.
            GameObject* o = add_box("Crate", glm::vec3(0.3f * i, 2.0f + 1.1f * i, 0.1f * i),
                                    glm::vec3(1), false);
            o->transform().set_euler_angles(glm::vec3(7.0f * i, 13.0f * i, 3.0f * i));
            auto* b = o->add_component<RigidBody>();
            b->set_velocity(glm::vec3(1.0f - 0.4f * i, 0, 0.5f));
            bodies.push_back(b);
        }
        GameObject* ball = world.create_object("Ball");
        ball->transform().set_position(glm::vec3(-3, 1, 0));
        ball->add_component<engine::SphereCollider>();
        ball->add_component<RigidBody>()->set_velocity(glm::vec3(6, 0, 0));
        bodies.push_back(ball->get_component<RigidBody>());
        for (int i = 0; i < 250; ++i) world.tick(kStep);
        for (RigidBody* b : bodies) {
            const glm::vec3 p = b->transform().position();
            const glm::quat q = b->transform().rotation();
            const glm::vec3 v = b->velocity();
            out.numbers.insert(out.numbers.end(),
                               {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z});
        }
    }
    // Copied after the world is gone, so callbacks made during its destruction would be compared
    // too.
    out.events = contact_log();
    return out;
}

TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalRuns) {
    const RunResult first = run_scene();
    const RunResult second = run_scene();
    ASSERT_EQ(first.numbers.size(), second.numbers.size());
    // Compares bits, since float equality would accept 0 against -0. The size check above keeps
    // the read within both buffers.
    EXPECT_EQ(std::memcmp(first.numbers.data(), second.numbers.data(),
                          first.numbers.size() * sizeof(float)),
              0);
    EXPECT_EQ(first.events, second.events);
    // Guards against two nearly empty logs that agree without proving anything.
    EXPECT_GT(first.events.size(), 7u);
}

// Physics state must end with its world. A later world may occupy the same address, so a leftover
// entry keyed by address would be found here.
TEST(PhysicsWorldLifetime, GoesWithItsWorld) {
    {
        engine::World world;
        GameObject* o = world.create_object("Car");
        o->add_component<engine::BoxCollider>();
        o->add_component<RigidBody>();
        world.tick(kStep);
        ASSERT_NE(engine::PhysicsWorld::find(world), nullptr);
        EXPECT_EQ(engine::PhysicsWorld::find(world)->step_count(), 1u);
    }
    engine::World fresh;
    EXPECT_EQ(engine::PhysicsWorld::find(fresh), nullptr);
    GameObject* o = fresh.create_object("Car");
    o->add_component<engine::BoxCollider>();
    // A collider without a body is enough for the world to be stepped.
    fresh.tick(kStep);
    EXPECT_EQ(engine::PhysicsWorld::of(fresh).step_count(), 1u);
}

}  // namespace
}  // namespace physicstest
