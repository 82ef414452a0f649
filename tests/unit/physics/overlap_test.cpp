/*
 * Asks box_overlaps() about boxes posed in small scenes and compares the answers with ones worked
 * out by hand. The scenes come from the fixture's helpers and are queried without a tick, so the
 * answers must follow the colliders as just placed. Sizes differ in kind: box() takes full sizes,
 * the query half extents.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/sphere_collider.h"
#include "tests/unit/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::RigidBody;

// The scalar part comes first, so this is the identity: no turn.
const glm::quat kLevel{1, 0, 0, 0};

// Worked out by hand against the scene of the test below.
struct OverlapCase {
    const char* what;
    glm::vec3 centre;
    glm::vec3 half;
    bool meets;
};

TEST_F(PhysicsTest, ABoxMeetsWhatItOverlapsAndNothingItOnlyTouchesOrClears) {
    box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(2000, 1, 2000));
    // A 2 m box turned 45 degrees: it fills |x| + |z| <= 1.414 round (0, 5).
    box("Turned", glm::vec3(0, 5, 0), glm::vec3(2))
        ->transform()
        .set_euler_angles(glm::vec3(0, 45, 0));
    engine::GameObject* ball = world.create_object("Ball");
    ball->transform().set_position(glm::vec3(10, 5, 0));
    ball->add_component<engine::SphereCollider>()->set_radius(1.5f);
    box("Zone", glm::vec3(-10, 5, 0), glm::vec3(2, 2, 2), true);
    // The ground's top is at y = 0, so a bottom at 0.5 - 0.5 only touches, while 0.49 sinks in by
    // 0.01. By the turned box the nearest corner has |x| + |z| = 1.1 + 1.1 = 2.2, past 1.414;
    // inside it is 0.6 + 0.6 = 1.2. By the ball the nearest corner is 1.56 from the centre, past
    // 1.5; inside it is 1.13. Triggers count as met.
    const OverlapCase cases[] = {
        {"over the ground", {0, 0.8f, 0}, {1, 0.5f, 2}, false},
        {"resting on the ground", {0, 0.5f, 0}, {1, 0.5f, 2}, false},
        {"into the ground", {0, 0.49f, 0}, {1, 0.5f, 2}, true},
        {"by the turned box's corner", {1.3f, 5, 1.3f}, {0.2f, 0.2f, 0.2f}, false},
        {"in the turned box's corner", {0.8f, 5, 0.8f}, {0.2f, 0.2f, 0.2f}, true},
        {"by the ball", {11.3f, 5, 1.3f}, {0.2f, 0.2f, 0.2f}, false},
        {"in the ball", {11, 5, 1}, {0.2f, 0.2f, 0.2f}, true},
        {"in a zone", {-10, 5, 0.9f}, {0.2f, 0.2f, 0.2f}, true},
    };
    for (const OverlapCase& c : cases)
        EXPECT_EQ(physics().box_overlaps(c.centre, c.half, kLevel), c.meets) << c.what;
    // Clear of a kilometre's ground box by a hair, all over it.
    for (int i = 0; i < 200; ++i) {
        // The strides 37 and 53 scatter the spots within the ground's edges, and each box's bottom
        // is 0.301 - 0.3 = 0.001 above it.
        const glm::vec3 at(-950.0f + static_cast<float>(i * 37 % 1900), 0.301f,
                           -950.0f + static_cast<float>(i * 53 % 1900));
        EXPECT_FALSE(physics().box_overlaps(at, glm::vec3(1, 0.3f, 2), kLevel)) << at.x;
    }
}

TEST_F(PhysicsTest, ABoxTurnedLikeACarMeetsABodyUnlessItIsLeftOut) {
    RigidBody* car = cube("Car", glm::vec3(0, 1, 0), glm::vec3(0));
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(physics().box_overlaps(glm::vec3(0, 1, 1), glm::vec3(0.5f), turned));
    EXPECT_FALSE(physics().box_overlaps(glm::vec3(0, 1, 1), glm::vec3(0.5f), turned, car));
    // Turned by 30 degrees the box reaches 0.68 along Z, so from 2.2 it stops at 1.52, clear of
    // the car's face at 0.5; from 1 it reached 0.32.
    EXPECT_FALSE(physics().box_overlaps(glm::vec3(0, 1, 2.2f), glm::vec3(0.5f), turned));
}

}  // namespace
}  // namespace physicstest
