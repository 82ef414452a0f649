// A scene plays the same whatever was loaded before it in the same world:
// Bullet's broadphase, pair cache and pools do not carry one scene's history
// into the next one's contact order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene.h"
#include "engine/physics/sphere_collider.h"
#include "tests/unit/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::RigidBody;

GameObject* add_box(engine::Scene& scene, const std::string& name, glm::vec3 at, glm::vec3 size) {
    GameObject* o = scene.create_object(name);
    o->transform().set_position(at);
    o->add_component<engine::BoxCollider>()->set_size(size);
    o->add_component<Probe>();
    return o;
}

// Crates tumbling onto one another and a ball rolling into them: contacts
// enough that the order in which they are solved shows in the poses.
std::unique_ptr<engine::Scene> pile() {
    auto scene = std::make_unique<engine::Scene>("Pile");
    add_box(*scene, "Floor", glm::vec3(0), glm::vec3(20, 1, 20));
    for (int i = 0; i < 8; ++i) {
        GameObject* o = add_box(*scene, "Crate" + std::to_string(i),
                                glm::vec3(0.3f * i, 2.0f + 1.1f * i, 0.1f * i), glm::vec3(1));
        o->transform().set_euler_angles(glm::vec3(7.0f * i, 13.0f * i, 3.0f * i));
        o->add_component<RigidBody>()->set_velocity(glm::vec3(1.0f - 0.3f * i, 0, 0.5f));
    }
    GameObject* ball = scene->create_object("Ball");
    ball->transform().set_position(glm::vec3(-3, 1, 0));
    ball->add_component<engine::SphereCollider>();
    ball->add_component<RigidBody>()->set_velocity(glm::vec3(6, 0, 0));
    return scene;
}

// Another scene of a different size and shape, played for a while first.
std::unique_ptr<engine::Scene> yard(int crates) {
    auto scene = std::make_unique<engine::Scene>("Yard");
    add_box(*scene, "Ground", glm::vec3(0, -1, 0), glm::vec3(60, 1, 60));
    for (int i = 0; i < crates; ++i) {
        add_box(*scene, "Post" + std::to_string(i), glm::vec3(4.0f * (i % 7) - 12, 1, 3.0f * i),
                glm::vec3(0.5f, 2, 0.5f));
        add_box(*scene, "Box" + std::to_string(i), glm::vec3(1.5f * i - 10, 3 + 0.7f * i, 2),
                glm::vec3(1, 0.6f, 1.4f))
            ->add_component<RigidBody>();
    }
    return scene;
}

struct Played {
    std::vector<float> numbers;
    std::vector<std::string> events;
};

// The pile, from its load to 300 steps on: every body's pose and velocity,
// and the contacts in the order they came.
Played play_pile(engine::World& world) {
    contact_log().clear();
    world.activate_scene(pile());
    for (int i = 0; i < 300; ++i) world.tick(kStep);
    Played out;
    for (engine::Component* c : world.components()) {
        const auto* b = dynamic_cast<const RigidBody*>(c);
        if (!b || !b->alive()) continue;
        const glm::vec3 p = b->transform().position();
        const glm::quat q = b->transform().rotation();
        const glm::vec3 v = b->velocity();
        out.numbers.insert(out.numbers.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z});
    }
    out.events = contact_log();
    return out;
}

void expect_same(const Played& fresh, const Played& late, const std::string& what) {
    ASSERT_EQ(fresh.numbers.size(), late.numbers.size()) << what;
    EXPECT_EQ(std::memcmp(fresh.numbers.data(), late.numbers.data(),
                          fresh.numbers.size() * sizeof(float)),
              0)
        << what << ": the bodies ended elsewhere";
    EXPECT_EQ(fresh.events, late.events) << what;
}

TEST(PhysicsSceneLoad, APilePlaysTheSameAfterOtherScenes) {
    Played fresh;
    {
        engine::World world;
        fresh = play_pile(world);
    }
    ASSERT_GT(fresh.events.size(), 10u);

    engine::World world;
    const int befores[][2] = {{12, 37}, {5, 101}, {20, 64}};
    for (const auto& [crates, steps] : befores) {
        world.activate_scene(yard(crates));
        for (int i = 0; i < steps; ++i) world.tick(kStep);
        expect_same(fresh, play_pile(world),
                    "after a yard of " + std::to_string(crates) + " crates played for " +
                        std::to_string(steps) + " steps");
    }
}

// Objects kept across the load move into the new Bullet world as they
// stand: a crate asleep on its floor inside a zone goes on resting there with
// no new contact, and a ball in flight flies on at its speed.
TEST(PhysicsSceneLoad, KeptObjectsCarryOnAcrossTheLoad) {
    engine::World world;
    auto first = std::make_unique<engine::Scene>("First");
    const glm::vec3 away(200, 0, 0);
    GameObject* floor = add_box(*first, "Floor", away, glm::vec3(10, 1, 10));
    GameObject* crate = add_box(*first, "Crate", away + glm::vec3(0, 1, 0), glm::vec3(1));
    crate->add_component<RigidBody>();
    GameObject* zone = add_box(*first, "Zone", away + glm::vec3(0, 1, 0), glm::vec3(3));
    zone->get_component<engine::BoxCollider>()->set_is_trigger(true);
    GameObject* ball = first->create_object("Ball");
    ball->transform().set_position(away + glm::vec3(0, 30, 0));
    ball->add_component<engine::SphereCollider>();
    auto* flying = ball->add_component<RigidBody>();
    flying->set_use_gravity(false);
    flying->set_velocity(glm::vec3(0, 0, 2));
    world.activate_scene(std::move(first));
    for (GameObject* o : {floor, crate, zone, ball}) world.keep_across_loads(*o);
    for (int i = 0; i < 250; ++i) world.tick(kStep);
    const glm::vec3 rested = crate->transform().position();
    const glm::vec3 flown = ball->transform().position();

    contact_log().clear();
    world.activate_scene(yard(6));
    for (int i = 0; i < 50; ++i) world.tick(kStep);
    // The yard's own contacts name none of the kept objects.
    int stays = 0;
    for (const std::string& event : contact_log()) {
        if (event == "Zone.stay(Crate)" || event == "Crate.stay(Zone)") {
            ++stays;
            continue;
        }
        for (const char* kept : {"Floor", "Crate", "Zone", "Ball"})
            EXPECT_EQ(event.find(kept), std::string::npos) << "after the load: " << event;
    }
    EXPECT_EQ(stays, 2 * 50);
    EXPECT_LT(glm::distance(crate->transform().position(), rested), 0.01f);
    EXPECT_EQ(flying->velocity(), glm::vec3(0, 0, 2));
    EXPECT_NEAR(ball->transform().position().z - flown.z, 50 * kStep * 2, 1e-3);
}

}  // namespace
}  // namespace physicstest
