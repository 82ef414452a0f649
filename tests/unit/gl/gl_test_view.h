#pragma once
// A window under SDL's offscreen driver with the GL backend on it, and the
// small helpers the picture tests share: cameras, lighting that shows
// material colours as they are, and pixel reads.

#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/gl/gl_render_backend.h"
#include "engine/render/material.h"
#include "engine/window/window.h"
#include "tests/support/offscreen_window.h"

namespace gl_test {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class GlViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        window_ = gametest::open_offscreen_window({kWidth, kHeight}, "gl test", &why);
        ASSERT_TRUE(window_) << "no offscreen GL window: " << why;
        backend_ = std::make_unique<engine::GlRenderBackend>();
        ASSERT_TRUE(backend_->init(&why)) << "the GL backend does not start: " << why;
        backend_->capture_frames(true);
        backend_->prepare();
    }

    void TearDown() override {
        backend_.reset();  // its GL objects go while the context lives
        window_.reset();
    }

    engine::GlImage render(const engine::FrameView& view,
                           const std::vector<engine::MeshDraw>& draws) {
        backend_->begin_frame(view);
        for (const auto& d : draws) backend_->draw_mesh(d);
        backend_->end_frame();
        return backend_->read_pixels();
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderBackend> backend_;
};

// Ambient light of one and no sun: every surface shows its material colour
// exactly; fog and sky kept out of the way.
inline engine::FrameLighting flat_lighting() {
    engine::FrameLighting l;
    l.sun_intensity = 0;
    l.ambient_color = {1, 1, 1, 1};
    l.fog_start = 10000;
    l.fog_end = 20000;
    l.sky_horizon_color = {0.2f, 0.2f, 0.2f, 1};
    l.sky_zenith_color = {0.2f, 0.2f, 0.2f, 1};
    return l;
}

// A camera as engine::Camera makes it: left-handed, X right, Y up, Z forward.
inline engine::FrameView look_at(glm::vec3 eye, glm::vec3 target, glm::vec3 up = {0, 1, 0},
                                 glm::vec2 viewport = {kWidth, kHeight}) {
    engine::FrameView v;
    v.has_camera = true;
    v.view = glm::lookAtLH(eye, target, up);
    v.projection =
        glm::perspectiveLH_NO(glm::radians(60.0f), viewport.x / viewport.y, 0.3f, 1000.0f);
    v.camera_position = eye;
    v.viewport = viewport;
    v.lighting = flat_lighting();
    return v;
}

inline engine::MeshDraw draw(const std::string& mesh, const engine::Material* material,
                             glm::vec3 at, glm::vec3 scale = glm::vec3(1)) {
    engine::MeshDraw d;
    d.mesh = mesh;
    d.material = material;
    d.model = glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
    return d;
}

inline std::unique_ptr<engine::Material> paint(const engine::Color& c) {
    auto m = std::make_unique<engine::Material>("paint");
    m->set_color(c);
    return m;
}

// The pixel at (x, y), top-left origin, as 0..1 channels.
inline glm::vec4 pixel(const engine::GlImage& image, int x, int y) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return glm::vec4(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]) /
           255.0f;
}

// Where a world point lands in the image, top-left origin.
inline glm::ivec2 project(const engine::FrameView& v, glm::vec3 world) {
    const glm::vec4 clip = v.projection * v.view * glm::vec4(world, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * v.viewport.x),
            static_cast<int>((0.5f - ndc.y * 0.5f) * v.viewport.y)};
}

inline glm::vec4 pixel_at(const engine::GlImage& image, const engine::FrameView& v,
                          glm::vec3 world) {
    const glm::ivec2 p = project(v, world);
    return pixel(image, p.x, p.y);
}

inline glm::vec4 rgba(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Channels within `tolerance` of each other.
inline ::testing::AssertionResult near(glm::vec4 actual, glm::vec4 expected,
                                       float tolerance = 0.02f) {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                   << actual.a << "), expected (" << expected.r << ", " << expected.g << ", "
                   << expected.b << ", " << expected.a << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace gl_test
