/*
 * Submits whole frames to a backend that records draws, then reads back the view, meshes, images
 * and texts. FrameScene mixes objects that must be drawn with inactive or disabled ones that must
 * not, so the exact counts also prove what was left out. Its constructor ends with one world tick,
 * and the tests change the scene, if at all, between that tick and submit_frame.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/frame_pass.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace {

using engine::GameObject;
using engine::Rect;

// A level with a car, hidden and switched-off props, a HUD and a backdrop.
struct FrameScene {
    engine::World world;
    engine::Material body{"Body"};
    engine::Material glass{"Glass"};
    engine::Camera* camera = nullptr;
    engine::NullRenderBackend backend;

    FrameScene() {
        camera = world.create_object("Main Camera")->add_component<engine::Camera>();
        // The clear colour identifies this camera in the recorded view.
        camera->set_clear_color({0.1f, 0.2f, 0.3f, 1});
        GameObject* spare = world.create_object("Spare Camera");
        spare->add_component<engine::Camera>()->set_depth(5);
        // The spare camera has its own depth but is inactive, so it must not supply the view.
        spare->set_active(false);

        GameObject* car = world.create_object("Car");
        car->transform().set_position({3, 0, 7});
        auto* car_renderer = car->add_component<engine::MeshRenderer>();
        // Two materials on one renderer give two mesh draws, submesh 0 with the body and submesh 1
        // with the glass.
        car_renderer->set_materials({&body, &glass});
        GameObject* hidden = world.create_object("Hidden");
        hidden->add_component<engine::MeshRenderer>();
        hidden->set_active(false);
        world.create_object("Off")->add_component<engine::MeshRenderer>()->set_enabled(false);

        GameObject* hud = world.create_object("HUD");
        // The HUD is created before the backdrop but has the higher sort order, so drawing in
        // creation order would fail the test.
        hud->add_component<engine::Canvas>()->set_sort_order(5);
        GameObject* bar = world.create_object("Bar", hud);
        auto* bar_rt = bar->add_component<engine::RectTransform>();
        // Anchors and pivot at (0, 1) pin the bar to the top left corner, since y grows upwards.
        bar_rt->set_anchors({0, 1}, {0, 1});
        bar_rt->set_pivot({0, 1});
        bar_rt->set_size({200, 20});
        auto* fill = bar->add_component<engine::Image>();
        fill->set_fill_method(engine::ImageFillMethod::Horizontal);
        fill->set_fill_amount(0.4f);
        GameObject* label = world.create_object("Label", bar);
        auto* label_rt = label->add_component<engine::RectTransform>();
        // Stretched anchors with zero size give the label exactly its parent's rectangle.
        label_rt->set_anchors({0, 0}, {1, 1});
        label_rt->set_size({0, 0});
        label->add_component<engine::RichText>()->set_text("<b>Fuel</b>");
        GameObject* gone = world.create_object("Gone", hud);
        gone->add_component<engine::Image>();
        gone->set_active(false);
        world.create_object("Muted", hud)->add_component<engine::Text>()->set_enabled(false);

        GameObject* back = world.create_object("Backdrop");
        back->add_component<engine::Canvas>();
        // The backdrop has no RectTransform, and its image is expected to cover the whole screen.
        back->add_component<engine::Image>();

        world.tick(1.0 / 60);
    }
};

TEST(FramePass, SubmitsWhatTheActiveCameraAndCanvasesDraw) {
    FrameScene s;
    engine::submit_frame(s.world, s.backend, {2560, 1440});
    const auto& counts = s.backend.counts();
    EXPECT_EQ(counts.frames_begun, 1);
    EXPECT_EQ(counts.frames_ended, 1);
    EXPECT_TRUE(s.backend.view().has_camera);
    EXPECT_EQ(s.backend.view().clear_color, s.camera->clear_color());
    EXPECT_EQ(s.backend.view().viewport, glm::vec2(2560, 1440));

    // Two draws in all: the renderers on the inactive object and the disabled component add none.
    // ASSERT stops the test here if the count is wrong, before the list is indexed.
    ASSERT_EQ(s.backend.meshes().size(), 2u);
    EXPECT_EQ(s.backend.meshes()[0].material, &s.body);
    EXPECT_EQ(s.backend.meshes()[1].material, &s.glass);
    EXPECT_EQ(s.backend.meshes()[1].submesh, 1u);
    EXPECT_EQ(glm::vec3(s.backend.meshes()[0].model[3]), glm::vec3(3, 0, 7));

    // The backdrop (sort order 0) goes under the HUD (sort order 5).
    ASSERT_EQ(s.backend.ui_images().size(), 2u);
    EXPECT_EQ(s.backend.ui_images()[0].rect, (Rect{0, 0, 2560, 1440}));
    const engine::UiImageDraw& bar = s.backend.ui_images()[1];
    // At scale 2 the 200 x 20 bar becomes 400 x 40, and hanging from the top puts its lower edge
    // at 1440 - 40 = 1400.
    EXPECT_EQ(bar.rect, (Rect{0, 1400, 400, 40}));  // twice the reference size
    EXPECT_EQ(bar.fill_method, engine::ImageFillMethod::Horizontal);
    EXPECT_FLOAT_EQ(bar.fill_amount, 0.4f);

    ASSERT_EQ(s.backend.ui_texts().size(), 1u);
    EXPECT_EQ(s.backend.ui_texts()[0].rect, bar.rect);
    // The tags are consumed: one bold run is left, holding just the word.
    ASSERT_EQ(s.backend.ui_texts()[0].runs.size(), 1u);
    EXPECT_EQ(s.backend.ui_texts()[0].runs[0].text, "Fuel");
    EXPECT_TRUE(s.backend.ui_texts()[0].runs[0].style.bold);
}

TEST(FramePass, WithoutACameraOnlyTheUiIsDrawn) {
    FrameScene s;
    s.camera->set_enabled(false);
    // Disabling the canvas takes the bar's image and the label's text with it, so the backdrop's
    // image is the one UI draw left.
    s.world.find_path("/HUD")->get_component<engine::Canvas>()->set_enabled(false);
    engine::submit_frame(s.world, s.backend, {1280, 720});
    EXPECT_FALSE(s.backend.view().has_camera);
    EXPECT_EQ(s.backend.counts().meshes, 0);
    EXPECT_EQ(s.backend.counts().ui_images, 1);
    EXPECT_EQ(s.backend.counts().ui_texts, 0);
    // The frame is still closed when there is no camera to draw meshes with.
    EXPECT_EQ(s.backend.counts().frames_ended, 1);
}

}  // namespace
