#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/frame_pass.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gl_test_view.h"

namespace {

using namespace gl_test;
using engine::Color;
using engine::GameObject;

constexpr glm::vec2 kView{128, 96};
const Color kWall{0.5f, 0.5f, 0.5f, 1};
const Color kBlock{0.2f, 0.2f, 0.8f, 1};
const Color kBoard{1, 1, 1, 1};
const Color kLeftHalf{1, 0, 0, 1};
const Color kLetters{0, 0.6f, 0, 1};

// A grey wall whose face looks at the camera 1.5 m in front of it, and on it,
// 2 mm out, a 2 x 1 m sign of 200 x 100 pixels facing the camera: a white
// board, its left half red, and "AB" in green over its right half.
class WorldCanvasView : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string why;
        window_ = gametest::open_offscreen_window(kView, "world canvas test", &why).release();
        if (!window_) {
            failure_ = "no offscreen GL window: " + why;
            return;
        }
        backend_ = new engine::GlRenderBackend;
        if (!backend_->init(&why)) failure_ = "the GL backend does not start: " + why;
        backend_->capture_frames(true);
        backend_->prepare();
    }

    static void TearDownTestSuite() {
        delete backend_;  // its GL objects go while the context lives
        backend_ = nullptr;
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        if (!failure_.empty()) GTEST_SKIP() << failure_;
        camera_ = world_.create_object("Camera")->add_component<engine::Camera>();
        camera_->transform().set_position({0, 0, -1.5f});
        solid("Wall", wall_paint_.get(), {0, 0, 1}, {4, 3, 0.1f});
        GameObject* sign = world_.create_object("Sign");
        sign->transform().set_position({0, 0, 0.948f});
        sign->transform().set_local_scale(glm::vec3(0.01f));
        sign_ = sign->add_component<engine::Canvas>();
        sign_->set_reference_resolution({200, 100});
        sign_->set_world_space(true);
        element(sign, {0, 0}, {1, 1})->add_component<engine::Image>()->set_color(kBoard);
        element(sign, {0, 0}, {0.5f, 1})->add_component<engine::Image>()->set_color(kLeftHalf);
        auto* letters = element(sign, {0.5f, 0}, {1, 1})->add_component<engine::Text>();
        letters->set_text("AB");
        letters->set_font_size(80);
        letters->set_color(kLetters);
        letters->set_alignment(engine::TextAlignment::MiddleCenter);
        world_.tick(1.0 / 60);
    }

    GameObject* solid(const char* name, engine::Material* paint, glm::vec3 at, glm::vec3 size) {
        GameObject* object = world_.create_object(name);
        object->transform().set_position(at);
        object->transform().set_local_scale(size);
        auto* renderer = object->add_component<engine::MeshRenderer>();
        renderer->set_mesh("cube");
        renderer->set_materials({paint});
        return object;
    }

    GameObject* element(GameObject* parent, glm::vec2 anchor_min, glm::vec2 anchor_max) {
        GameObject* object = world_.create_object("Element", parent);
        auto* rt = object->add_component<engine::RectTransform>();
        rt->set_anchors(anchor_min, anchor_max);
        rt->set_size({0, 0});
        return object;
    }

    engine::GlImage render(const engine::FrameLighting& lighting = flat_lighting()) {
        engine::FrameExtras extras;
        extras.adjust_view = [&lighting](engine::FrameView& v) { v.lighting = lighting; };
        engine::submit_frame(world_, *backend_, kView, extras);
        return backend_->read_pixels();
    }

    // Where a pixel of the sign shows in the picture.
    glm::ivec2 on_screen(glm::vec2 sign_pixel) const {
        const glm::vec3 at(sign_->canvas_to_world() * glm::vec4(sign_pixel, 0, 1));
        return project(engine::make_frame_view(camera_, kView), at);
    }

    glm::vec4 at_sign(const engine::GlImage& image, glm::vec2 sign_pixel) const {
        const glm::ivec2 p = on_screen(sign_pixel);
        return pixel(image, p.x, p.y);
    }

    // Of the picture's pixels where a rectangle of the sign shows, how many
    // are of `colour`, and how many there are.
    glm::ivec2 pixels_of(const engine::GlImage& image, const Color& colour, glm::vec2 sign_low,
                         glm::vec2 sign_high) const {
        const glm::ivec2 a = on_screen(sign_low);
        const glm::ivec2 b = on_screen(sign_high);
        const glm::ivec2 low = glm::max(glm::min(a, b), glm::ivec2(0));
        const glm::ivec2 high = glm::min(glm::max(a, b), glm::ivec2(kView) - 1);
        glm::ivec2 count{0, 0};
        for (int y = low.y; y <= high.y; ++y)
            for (int x = low.x; x <= high.x; ++x) {
                count.x += near(pixel(image, x, y), rgba(colour), 0.05f) ? 1 : 0;
                ++count.y;
            }
        return count;
    }

    // Pixels of the letters' colour where the sign's right half shows.
    int letter_pixels(const engine::GlImage& image) const {
        return pixels_of(image, kLetters, {100, 0}, {200, 100}).x;
    }

    static inline engine::Window* window_ = nullptr;
    static inline engine::GlRenderBackend* backend_ = nullptr;
    static inline std::string failure_;

    std::unique_ptr<engine::Material> wall_paint_ = paint(kWall);
    std::unique_ptr<engine::Material> block_paint_ = paint(kBlock);
    engine::World world_;
    engine::Camera* camera_ = nullptr;
    engine::Canvas* sign_ = nullptr;
};

// The sign shows on the wall as it is laid out, its left half on the
// picture's left (not mirrored), over the multisampled view too; its board
// covering more pixels than the view has does not hide the view.
TEST_F(WorldCanvasView, ShowsOnTheWallTheRightWayRound) {
    for (int level : {0, 5}) {
        SCOPED_TRACE("quality " + std::to_string(level));
        backend_->set_quality_level(level);
        const engine::GlImage image = render();
        EXPECT_LT(on_screen({50, 50}).x, static_cast<int>(kView.x) / 2);
        EXPECT_TRUE(near(at_sign(image, {50, 50}), rgba(kLeftHalf)));
        EXPECT_TRUE(near(at_sign(image, {150, 95}), rgba(kBoard)));
        EXPECT_GT(letter_pixels(image), 40);
        EXPECT_TRUE(near(pixel(image, 2, 2), rgba(kWall)));
    }
}

TEST_F(WorldCanvasView, HiddenByWhatStandsInFrontAndFromBehind) {
    backend_->set_quality_level(0);
    solid("Block", block_paint_.get(), {0, 0, 0}, {1.6f, 1, 0.2f});
    const engine::GlImage blocked = render();
    EXPECT_TRUE(near(at_sign(blocked, {50, 50}), rgba(kBlock)));
    EXPECT_EQ(letter_pixels(blocked), 0);

    // From the wall's side, with the wall gone, the sign would read mirrored.
    world_.find_path("/Block")->set_active(false);
    world_.find_path("/Wall")->set_active(false);
    camera_->transform().set_position({0, 0, 3});
    camera_->transform().set_euler_angles({0, 180, 0});
    const engine::GlImage behind = render();
    EXPECT_TRUE(near(at_sign(behind, {50, 50}), rgba(flat_lighting().sky_horizon_color)));
    EXPECT_EQ(letter_pixels(behind), 0);
}

// Even flush with the wall, seen from 150 m at a slant through a long lens,
// where the depth buffer rounds the two alike, the sign shows whole: it is
// pulled towards the camera by more than the rounding.
TEST_F(WorldCanvasView, StaysOnItsSurfaceFarOff) {
    backend_->set_quality_level(0);
    sign_->transform().set_position({0, 0, 0.95f});
    camera_->transform().set_position({-130, 0, -75});
    camera_->transform().set_euler_angles({0, 60, 0});
    camera_->set_field_of_view(1);
    const glm::ivec2 red = pixels_of(render(), kLeftHalf, {5, 5}, {95, 95});
    EXPECT_GT(red.y, 200);
    EXPECT_EQ(red.x, red.y);
}

// A sign deep in the fog goes with the wall it is on, rather than hang in the
// fog by itself.
TEST_F(WorldCanvasView, FadesIntoTheFogWithItsSurface) {
    backend_->set_quality_level(0);
    engine::FrameLighting foggy = flat_lighting();
    foggy.fog_start = 0;
    foggy.fog_end = 2;
    foggy.fog_color = {0.9f, 0.9f, 0.6f, 1};
    const engine::GlImage image = render(foggy);
    EXPECT_TRUE(near(pixel(image, 2, 2), rgba(foggy.fog_color)));
    EXPECT_TRUE(near(at_sign(image, {50, 50}), rgba(foggy.fog_color)));
    EXPECT_EQ(letter_pixels(image), 0);
}

}  // namespace
