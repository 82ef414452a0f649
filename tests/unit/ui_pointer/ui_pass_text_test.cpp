/*
 * Checks that canvas scaling reaches text as well as rectangles: one label with a bigger word
 * inside is submitted at several screen sizes, each time to a fresh null backend, whose recorded
 * font sizes and rectangle width are compared.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/null_render_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/ui_pass.h"

namespace {

// A HUD label written for 1280x720, with a bigger word inside it.
TEST(UiPassText, TextSizesScaleWithTheCanvasLikeItsRectangle) {
    engine::World world;
    engine::GameObject* hud = world.create_object("HUD");
    auto* canvas = hud->add_component<engine::Canvas>();
    engine::GameObject* label = world.create_object("Speed", hud);
    label->add_component<engine::RectTransform>()->set_size({200, 40});
    auto* text = label->add_component<engine::RichText>();
    text->set_font_size(24);
    text->set_text("km/h <size=37>88</size>");
    world.tick(1.0 / 60);

    // Sizes scale with the screen and come out whole: at 640 wide the factor is 0.5, so 24 gives
    // 12 and 37 gives 18.5, expected as 19.
    const struct {
        glm::vec2 screen;
        int32_t base, big;
    } cases[] = {{{1280, 720}, 24, 37}, {{2560, 1440}, 48, 74}, {{640, 360}, 12, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.x);
        canvas->set_screen_size(c.screen);
        engine::NullRenderBackend backend;
        engine::submit_canvases(world, backend);
        ASSERT_EQ(backend.ui_texts().size(), 1u);
        const auto& runs = backend.ui_texts()[0].runs;
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].style.size, c.base);
        EXPECT_EQ(runs[1].style.size, c.big);
        EXPECT_FLOAT_EQ(backend.ui_texts()[0].rect.width, 200 * c.screen.x / 1280);
    }
}

}  // namespace
