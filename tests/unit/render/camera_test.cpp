/*
 * Checks which camera counts as active and how a camera maps world points to the screen. The first
 * test builds a fresh world for each case, so cameras of an earlier case cannot win, and asks for
 * the active camera after one tick. The second multiplies projection and view matrices and looks
 * at where chosen points land.
 */
#include <gtest/gtest.h>

#include <glm/vec4.hpp>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace {

struct CameraSpec {
    float depth;
    bool enabled = true;
    bool active = true;
};

struct Case {
    const char* what;
    std::vector<CameraSpec> cameras;
    int expected;  // index into cameras, -1 for none
};

// Depth decides only among cameras that are enabled and on an active object: with a disabled
// camera at 3 and a usable one at 1, index 1 is expected. Equal depths keep the earlier camera.
TEST(Camera, ActiveIsTheHighestDepthUsableCameraFirstMadeOnTies) {
    const Case cases[] = {
        {"none", {}, -1},
        {"one", {{0}}, 0},
        {"tie goes to the first", {{1}, {1}, {0}}, 0},
        {"higher depth wins", {{0}, {2}, {1}}, 1},
        {"disabled is skipped", {{3, false}, {1}}, 1},
        {"inactive object is skipped", {{3, true, false}, {-1}}, 1},
        {"nothing usable", {{3, false}, {2, true, false}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        std::vector<engine::Camera*> made;
        for (const CameraSpec& plan : c.cameras) {
            engine::GameObject* o = world.create_object("Camera");
            auto* cam = o->add_component<engine::Camera>();
            cam->set_depth(plan.depth);
            cam->set_enabled(plan.enabled);
            o->set_active(plan.active);
            made.push_back(cam);
        }
        world.tick(1.0 / 60);
        EXPECT_EQ(engine::Camera::active(), c.expected < 0 ? nullptr : made[c.expected]);
    }
}

TEST(Camera, LooksAlongItsForwardAxis) {
    engine::World world;
    auto* cam = world.create_object("Camera")->add_component<engine::Camera>();
    cam->transform().set_position({0, 1, -10});
    // The camera sits at z = -10 and looks along +z with +x on its right, so the point at z = 0 is
    // 10 units ahead.
    const glm::mat4 clip = cam->projection_matrix(16.0f / 9.0f) * cam->view_matrix();
    auto ndc = [&](glm::vec3 p) {
        glm::vec4 c = clip * glm::vec4(p, 1);
        return glm::vec3(c) / c.w;
    };
    // A point ahead sits in the middle of the view, one to its right to the right.
    EXPECT_NEAR(ndc({0, 1, 0}).x, 0, 1e-5);
    EXPECT_NEAR(ndc({0, 1, 0}).y, 0, 1e-5);
    EXPECT_GT(ndc({1, 1, 0}).x, 0);
    EXPECT_GT(ndc({0, 2, 0}).y, 0);
    EXPECT_LT(std::abs(ndc({0, 1, 0}).z), 1);
    // Tested before the division by w, because a negative w would flip the signs and make the
    // point look like one in view.
    EXPECT_LT((clip * glm::vec4(0, 1, -20, 1)).w, 0);  // behind the camera
}

}  // namespace
