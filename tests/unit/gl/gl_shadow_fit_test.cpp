#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/gl/gl_shadow_map.h"

namespace {

// The engine's cameras are left-handed; a right-handed view must fit as well.
engine::FrameView driving_view(glm::vec3 eye, glm::vec3 forward, bool left_handed = true) {
    engine::FrameView v;
    v.has_camera = true;
    const float fov = glm::radians(60.0f);
    v.view = left_handed ? glm::lookAtLH(eye, eye + forward, {0, 1, 0})
                         : glm::lookAt(eye, eye + forward, {0, 1, 0});
    v.projection = left_handed ? glm::perspectiveLH_NO(fov, 16.0f / 9.0f, 0.3f, 1000.0f)
                               : glm::perspectiveRH_NO(fov, 16.0f / 9.0f, 0.3f, 1000.0f);
    v.camera_position = eye;
    v.viewport = {1280, 720};
    return v;
}

// Where a world point falls on the map, in texels.
glm::vec2 texel_of(const glm::mat4& light, glm::vec3 world, int size) {
    const glm::vec4 p = light * glm::vec4(world, 1);
    return (glm::vec2(p) / p.w * 0.5f + 0.5f) * static_cast<float>(size);
}

// As the camera drives and turns, a point of the world stays at the same
// place within its shadow texel: the map moves in whole texels only, so
// shadow edges do not shimmer.
TEST(GlShadowFit, MovesInWholeTexels) {
    constexpr int kSize = 1024;
    const glm::vec3 post{3, 0, 12};
    const glm::vec2 first = glm::fract(texel_of(
        engine::GlShadowMap::fit(driving_view({0, 2, 0}, {0, -0.2f, 1}), kSize), post, kSize));
    for (int step = 1; step < 40; ++step) {
        const float s = static_cast<float>(step);
        const auto view = driving_view({0.137f * s, 2, 0.291f * s},
                                       {std::sin(s * 0.05f), -0.2f, std::cos(s * 0.05f)});
        const glm::vec2 now =
            glm::fract(texel_of(engine::GlShadowMap::fit(view, kSize), post, kSize));
        for (int axis = 0; axis < 2; ++axis) {
            const float d = std::abs(now[axis] - first[axis]);
            EXPECT_LT(std::min(d, 1 - d), 0.02f) << "step " << step << " axis " << axis;
        }
    }
}

// Points at the edges of the picture, out to just short of the shadow
// distance, fall inside the sun's map.
void expect_covered(const engine::FrameView& view) {
    const glm::mat4 light = engine::GlShadowMap::fit(view, 2048);
    const glm::mat4 to_world = glm::inverse(view.view);
    const float forward = view.projection[2][3];  // +1 left-handed, -1 right-handed
    for (float depth : {1.0f, 30.0f, 59.0f}) {
        for (glm::vec2 corner :
             {glm::vec2(-1, -1), glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(0, 0)}) {
            const float half_h = depth * std::tan(glm::radians(30.0f));
            const glm::vec3 eye_space{corner.x * half_h * 16.0f / 9.0f, corner.y * half_h,
                                      forward * depth};
            const glm::vec4 p = light * (to_world * glm::vec4(eye_space, 1));
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::abs(p[axis] / p.w), 1.0f) << "depth " << depth << " axis " << axis;
            }
        }
    }
}

TEST(GlShadowFit, CoversTheViewToTheShadowDistance) {
    for (bool left_handed : {true, false}) {
        SCOPED_TRACE(left_handed ? "left-handed" : "right-handed");
        auto view = driving_view({10, 3, -5}, {0.3f, -0.1f, 1}, left_handed);
        view.lighting.shadow_distance = 60;
        expect_covered(view);
    }
}

}  // namespace
