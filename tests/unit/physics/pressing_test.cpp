#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/world.h"
#include "tests/unit/physics/physics_fixture.h"

namespace physicstest {
namespace {

// Pushes its body with a constant force every fixed step, as a car's engine does.
class Pusher : public engine::Behaviour {
    ENGINE_COMPONENT(Pusher, engine::Behaviour)
  public:
    glm::vec3 force{0.0f};
    void fixed_update() override { get_component<engine::RigidBody>()->add_force(force); }
};

// A car-sized box driven at a slant into a wall (its face at z = 5.5): it
// strikes with a corner, turns and comes to press flat on the wall.
class Pressing : public PhysicsTest, public ::testing::WithParamInterface<std::pair<float, float>> {
  protected:
    Pressing() {
        probe(box("Wall", glm::vec3(0, 1, 6), glm::vec3(20, 2, 1)));
        engine::BoxCollider* hull = box("Car", glm::vec3(0, 0.5f, 0), glm::vec3(2, 1, 4));
        hull->transform().set_euler_angles(glm::vec3(0, GetParam().first, 0));
        car = make_body(hull->game_object(), glm::vec3(0), false);
        car->set_mass(1000);
        push = hull->game_object().add_component<Pusher>();
    }

    float z() const { return car->transform().position().z; }

    engine::RigidBody* car;
    Pusher* push;
};

TEST_P(Pressing, PressingOnIsOneHitAndComingBackAfterBackingOffIsAnother) {
    push->force = glm::vec3(0, 0, GetParam().second);
    steps(400);
    EXPECT_EQ(take_log(), Log{"Wall.hit(Car)"});

    const float pressed = z();
    push->force = -push->force;
    for (int i = 0; i < 200 && z() > pressed - 1; ++i) steps(1);
    ASSERT_LE(z(), pressed - 1);
    EXPECT_EQ(take_log(), Log{});

    push->force = -push->force;
    steps(400);
    EXPECT_EQ(take_log(), Log{"Wall.hit(Car)"});
}

// {yaw in degrees, push in newtons}: each of these reported two to four hits
// while pressing when a box's dropped contact points ended the contact.
INSTANTIATE_TEST_SUITE_P(Slants, Pressing,
                         ::testing::Values(std::pair(5.0f, 2000.0f), std::pair(10.0f, 2000.0f),
                                           std::pair(20.0f, 2000.0f), std::pair(20.0f, 4000.0f),
                                           std::pair(15.0f, 8000.0f)),
                         [](const auto& info) {
                             return "Yaw" + std::to_string(static_cast<int>(info.param.first)) +
                                    "Push" + std::to_string(static_cast<int>(info.param.second));
                         });

}  // namespace
}  // namespace physicstest
