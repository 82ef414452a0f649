/*
 * Checks a canvas placed in the world, next to an ordinary screen canvas in the same scene.
 * submit_frame hands the world canvas to the backend as its own entry, with a matrix and with
 * elements in canvas pixels, while the screen canvas goes to the flat UI lists. The tests cover
 * placement and layout, absence from pointer handling, and the conditions under which the plate is
 * not drawn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/null_render_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/frame_pass.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_pass.h"
#include "engine/ui/ui_pointer.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Rect;

constexpr glm::vec2 kScreen{2560, 1440};  // twice the screen canvases' reference

// A car with a 200 x 50 number plate of 0.4 x 0.1 m 2 m behind its centre,
// 0.5 m up: the letters over the whole plate and a clickable badge on its left
// 40 pixels; and a HUD with a bar at its top left.
struct PlateScene {
    engine::World world;
    engine::NullRenderBackend backend;
    engine::Camera* camera = nullptr;
    GameObject* car = nullptr;
    Canvas* plate = nullptr;
    Canvas* hud = nullptr;

    PlateScene() {
        camera = world.create_object("Camera")->add_component<engine::Camera>();
        car = world.create_object("Car");
        car->transform().set_position({3, 0, 7});
        GameObject* plate_object = world.create_object("Plate", car);
        // Relative to the car at (3, 0, 7), this puts the plate's centre at (3, 0.5, 5).
        plate_object->transform().set_local_position({0, 0.5f, -2});
        // One canvas pixel is 0.002 m, which turns 200 x 50 pixels into 0.4 x 0.1 m.
        plate_object->transform().set_local_scale(glm::vec3(0.002f));
        plate = plate_object->add_component<Canvas>();
        plate->set_reference_resolution({200, 50});
        // Without this switch the canvas would be laid out on the screen, as the HUD below is.
        plate->set_world_space(true);

        GameObject* letters = world.create_object("Letters", plate_object);
        auto* letters_rt = letters->add_component<engine::RectTransform>();
        letters_rt->set_anchors({0, 0}, {1, 1});
        letters_rt->set_size({0, 0});
        auto* text = letters->add_component<engine::RichText>();
        text->set_text("<b>AB</b> 123");
        text->set_font_size(40);
        GameObject* badge = world.create_object("Badge", plate_object);
        auto* badge_rt = badge->add_component<engine::RectTransform>();
        // Anchored to the left edge and stretched vertically: zero height adds nothing to the
        // parent's 50, and the pivot keeps the 40 pixels to the right of the edge.
        badge_rt->set_anchors({0, 0}, {0, 1});
        badge_rt->set_pivot({0, 0.5f});
        badge_rt->set_size({40, 0});
        badge->add_component<engine::Image>()->set_color({0, 0, 1, 1});
        badge->add_component<engine::Button>();

        GameObject* hud_object = world.create_object("HUD");
        hud = hud_object->add_component<Canvas>();
        GameObject* bar = world.create_object("Bar", hud_object);
        auto* bar_rt = bar->add_component<engine::RectTransform>();
        bar_rt->set_anchors({0, 1}, {0, 1});
        bar_rt->set_pivot({0, 1});
        bar_rt->set_size({200, 20});
        bar->add_component<engine::Image>();

        world.tick(1.0 / 60);
    }
};

::testing::AssertionResult lands_at(const glm::mat4& canvas_to_world, glm::vec2 pixel,
                                    glm::vec3 expected) {
    // A canvas pixel is a point in the plane z = 0; w = 1 makes the matrix's translation apply.
    const glm::vec3 got(canvas_to_world * glm::vec4(pixel, 0, 1));
    // The distance is compared with a small tolerance because the matrix products round; on
    // failure the message gives the point actually reached.
    if (glm::length(got - expected) < 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << pixel.x << ", " << pixel.y << ") lands at (" << got.x << ", " << got.y
           << ", " << got.z << ")";
}

TEST(WorldCanvas, DrawsInItsOwnPixelsWhereItsObjectIs) {
    PlateScene s;
    engine::submit_frame(s.world, s.backend, kScreen);
    EXPECT_EQ(s.backend.counts().world_canvases, 1);
    ASSERT_EQ(s.backend.world_canvases().size(), 1u);
    const auto& drawn = s.backend.world_canvases()[0];
    // The canvas is centred on its object: pixel (0, 0) is 100 pixels left of the centre and 25
    // below, so x = 3 - 0.2 = 2.8 and y = 0.5 - 0.05 = 0.45.
    EXPECT_TRUE(lands_at(drawn.canvas_to_world, {0, 0}, {2.8f, 0.45f, 5}));
    EXPECT_TRUE(lands_at(drawn.canvas_to_world, {100, 25}, {3, 0.5f, 5}));
    EXPECT_TRUE(lands_at(drawn.canvas_to_world, {200, 50}, {3.2f, 0.55f, 5}));

    // Laid out at scale 1 whatever the screen: the letters keep their size.
    ASSERT_EQ(drawn.texts.size(), 1u);
    EXPECT_EQ(drawn.texts[0].rect, (Rect{0, 0, 200, 50}));
    // The bold "AB" and the plain rest are separate runs.
    ASSERT_EQ(drawn.texts[0].runs.size(), 2u);
    EXPECT_EQ(drawn.texts[0].runs[0].text, "AB");
    EXPECT_TRUE(drawn.texts[0].runs[0].style.bold);
    EXPECT_EQ(drawn.texts[0].runs[0].style.size, 40);
    ASSERT_EQ(drawn.images.size(), 1u);
    EXPECT_EQ(drawn.images[0].rect, (Rect{0, 0, 40, 50}));

    // The screen's canvas draws as ever, and only its own elements.
    ASSERT_EQ(s.backend.ui_images().size(), 1u);
    // The HUD is scaled by 2 on this screen, unlike the plate: 200 x 20 becomes 400 x 40, with its
    // lower edge at 1440 - 40 = 1400.
    EXPECT_EQ(s.backend.ui_images()[0].rect, (Rect{0, 1400, 400, 40}));
    EXPECT_TRUE(s.backend.ui_texts().empty());

    // The plate goes where the car goes, turned with it.
    s.car->transform().set_position({-5, 0, 20});
    // The half turn flips the plate's offset from z - 2 to z + 2, so it lands at 20 + 2 = 22, and
    // canvas x now runs towards negative world x: 100 pixels right of centre is -5 - 0.2 = -5.2.
    s.car->transform().set_euler_angles({0, 180, 0});
    engine::submit_frame(s.world, s.backend, kScreen);
    // Still one entry after the second frame, so the backend's list holds the latest frame and
    // does not pile up.
    ASSERT_EQ(s.backend.world_canvases().size(), 1u);
    const glm::mat4& moved = s.backend.world_canvases()[0].canvas_to_world;
    EXPECT_TRUE(lands_at(moved, {100, 25}, {-5, 0.5f, 22}));
    EXPECT_TRUE(lands_at(moved, {200, 25}, {-5.2f, 0.5f, 22}));
}

TEST(WorldCanvas, TakesNoPointerAndKeepsItsOwnSize) {
    PlateScene s;
    std::vector<std::string> walked;
    // The walk passes the canvas's object before its child and leaves out the plate, its letters
    // and its badge.
    engine::walk_canvases(s.world, [&walked](const GameObject& object, const Rect&) {
        walked.push_back(object.name());
    });
    EXPECT_EQ(walked, (std::vector<std::string>{"HUD", "Bar"}));
    // Where the badge's pixels would be on a screen, nothing takes the pointer.
    EXPECT_EQ(engine::UiPointer::object_at(s.world, {20, 25}), nullptr);
    EXPECT_EQ(engine::UiPointer::button_at(s.world, {20, 25}), nullptr);

    // Only the screen canvas takes the new size. The plate's size stays its reference resolution,
    // which is why its scale is 1.
    Canvas::set_root_screen_sizes(s.world, {640, 360});
    EXPECT_EQ(s.hud->screen_size(), glm::vec2(640, 360));
    EXPECT_EQ(s.plate->screen_size(), glm::vec2(200, 50));
    EXPECT_EQ(s.plate->scale_factor(), 1.0f);
    EXPECT_EQ(s.plate->game_object()
                  .find_child("Letters")
                  ->get_component<engine::RectTransform>()
                  ->screen_rect(),
              (Rect{0, 0, 200, 50}));

    // Content files name the switch.
    const engine::FieldInfo* field = engine::class_of<Canvas>().find_field("world_space");
    ASSERT_TRUE(field);
    std::string why;
    // Writes the flag at the field's address, without set_world_space, and the getter must report
    // it.
    ASSERT_TRUE(engine::write_value(field->address(s.hud), *field->type, engine::Value(true), &why))
        << why;
    EXPECT_TRUE(s.hud->world_space());
}

TEST(WorldCanvas, DrawsNothingWhenOffOrWithoutACamera) {
    // Each case is a change made to a finished scene, after its tick and just before the frame is
    // submitted.
    struct Case {
        const char* name;
        std::function<void(PlateScene&)> change;
    };
    const Case cases[] = {
        {"canvas disabled", [](PlateScene& s) { s.plate->set_enabled(false); }},
        {"car inactive", [](PlateScene& s) { s.car->set_active(false); }},
        {"no camera", [](PlateScene& s) { s.camera->set_enabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps one change from carrying over into the next.
        PlateScene s;
        c.change(s);
        engine::submit_frame(s.world, s.backend, kScreen);
        EXPECT_EQ(s.backend.counts().world_canvases, 0);
        EXPECT_TRUE(s.backend.world_canvases().empty());
        EXPECT_EQ(s.backend.counts().ui_images, 1);  // the HUD's bar alone
        // The letters must not turn up among the screen texts when the plate is not drawn.
        EXPECT_EQ(s.backend.counts().ui_texts, 0);
    }
}

}  // namespace
