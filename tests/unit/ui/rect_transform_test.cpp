/*
 * Checks the rectangles that anchors, pivot, position and size produce, first from a given parent
 * rectangle and scale, then through a tree of objects under a canvas. Rectangles are x, y, width
 * and height with y growing upwards. Position and size are multiplied by the scale, while the
 * parent rectangle is already in screen pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {

using engine::Rect;
using glm::vec2;

// One row of the table: the element's settings, the parent rectangle and scale passed in, and the
// result. Rows are filled by position, so the field order matters.
struct Layout {
    const char* what;
    vec2 anchor_min, anchor_max, pivot, position, size;
    Rect parent;
    float scale;
    Rect expected;
};

TEST(RectTransform, RectanglesForPointAndStretchAnchors) {
    const Rect screen{0, 0, 1280, 720};
    // The size is added to the span between the anchors, and the pivot says which point of the
    // element sits at the anchor plus the position. Centred point: 640 - 50 = 590 and 360 - 25 =
    // 335. Inset stretch: 1280 - 20 = 1260 wide, leaving 10 on each side. Scaled point: 640 + 10 *
    // 2 - 100 = 560.
    const Layout cases[] = {
        {"centred point",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         screen,
         1,
         {590, 335, 100, 50}},
        {"bottom-left point",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         screen,
         1,
         {10, 20, 100, 50}},
        {"top-right point",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         screen,
         1,
         {1170, 660, 100, 50}},
        {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, screen, 1, screen},
        {"inset stretch",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         screen,
         1,
         {10, 10, 1260, 700}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 80}, screen, 1, {0, 0, 1280, 80}},
        {"scaled point",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {10, 0},
         {100, 50},
         screen,
         2,
         {560, 310, 200, 100}},
        {"inside a parent",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-10, 0},
         {100, 200, 300, 50},
         1,
         {105, 200, 290, 50}},
    };
    engine::World world;
    // One element serves all rows, so each row has to set every property or it would inherit the
    // previous row's.
    auto* rt = world.create_object("E")->add_component<engine::RectTransform>();
    for (const Layout& c : cases) {
        SCOPED_TRACE(c.what);
        rt->set_anchors(c.anchor_min, c.anchor_max);
        rt->set_pivot(c.pivot);
        rt->set_anchored_position(c.position);
        rt->set_size(c.size);
        EXPECT_EQ(rt->compute_rect(c.parent, c.scale), c.expected);
    }
}

TEST(RectTransform, ScreenRectFollowsParentsAndCanvasScale) {
    engine::World world;
    engine::GameObject* root = world.create_object("Canvas");
    auto* canvas = root->add_component<engine::Canvas>();
    root->add_component<engine::RectTransform>();
    canvas->set_screen_size({1920, 1080});  // 1.5 times the reference
    EXPECT_FLOAT_EQ(canvas->scale_factor(), 1.5f);

    engine::GameObject* panel = world.create_object("Panel", root);
    auto* panel_rt = panel->add_component<engine::RectTransform>();
    panel_rt->set_anchors({0, 0}, {1, 1});
    // In screen pixels the inset is 20 * 1.5 = 30, which takes 15 off each side of the 1920 x 1080
    // root.
    panel_rt->set_size({-20, -20});
    // An object without a RectTransform in between passes its parent's through.
    engine::GameObject* group = world.create_object("Group", panel);
    auto* button_rt = world.create_object("Button", group)->add_component<engine::RectTransform>();
    button_rt->set_anchors({0, 0}, {0, 0});
    button_rt->set_pivot({0, 0});
    // The offset becomes 15 pixels and adds to the panel's own 15, giving 30; the size becomes 150
    // x 60.
    button_rt->set_anchored_position({10, 10});
    button_rt->set_size({100, 40});

    // The canvas's own object fills the screen although its RectTransform was left at its
    // defaults.
    EXPECT_EQ(root->get_component<engine::RectTransform>()->screen_rect(),
              (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(panel_rt->screen_rect(), (Rect{15, 15, 1890, 1050}));
    EXPECT_EQ(button_rt->screen_rect(), (Rect{30, 30, 150, 60}));

    // Without any canvas the element sits in a default screen at scale 1.
    auto* loose = world.create_object("Loose")->add_component<engine::RectTransform>();
    // Anchors and pivot are left at their defaults, which centre the element: 640 - 50 = 590 and
    // 360 - 50 = 310.
    loose->set_size({100, 100});
    EXPECT_EQ(loose->screen_rect(), (Rect{590, 310, 100, 100}));
}

}  // namespace
