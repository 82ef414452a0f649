/*
 * Checks that an image's fill amount stays within 0 to 1 whichever way it is written, and that a
 * sprite keeps its shape inside a box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace {

TEST(Image, FillAmountIsClampedOnEveryWrite) {
    engine::World world;
    auto* image = world.create_object("Bar")->add_component<engine::Image>();
    const engine::FieldInfo* fill = engine::class_of<engine::Image>().find_field("fill_amount");
    ASSERT_TRUE(fill && fill->set);
    // NaN needs its own case because comparisons with it are false, so a plain range check can let
    // it through; here it must become 0.
    const std::pair<float, float> cases[] = {{-1, 0}, {0.5f, 0.5f}, {2, 1}, {std::nanf(""), 0}};
    for (const auto& [written, expected] : cases) {
        SCOPED_TRACE(written);
        // Starting from 0.25, which is no expected result, shows that the write itself took
        // effect.
        image->set_fill_amount(0.25f);
        fill->set(image, written);
        EXPECT_EQ(std::get<float>(fill->get(image)), expected);
        image->set_fill_amount(0.25f);
        image->set_fill_amount(written);
        EXPECT_EQ(image->fill_amount(), expected);
    }
    // Content files may write a whole number.
    fill->set(image, int32_t{3});
    EXPECT_EQ(image->fill_amount(), 1.0f);
}

TEST(Image, PreserveAspectCentresTheSpriteShape) {
    engine::World world;
    auto* image = world.create_object("Logo")->add_component<engine::Image>();
    engine::Texture wide("wide", 200, 100);
    image->set_sprite(&wide);
    const engine::Rect box{10, 20, 100, 100};
    EXPECT_EQ(image->fitted_rect(box), box);
    image->set_preserve_aspect(true);
    // The width limits the 2:1 sprite: 100 x 50, with y = 20 + (100 - 50) / 2 = 45.
    EXPECT_EQ(image->fitted_rect(box), (engine::Rect{10, 45, 100, 50}));
    // Here the height limits it: 200 x 100, with x = (400 - 200) / 2 = 100.
    EXPECT_EQ(image->fitted_rect({0, 0, 400, 100}), (engine::Rect{100, 0, 200, 100}));
}

}  // namespace
