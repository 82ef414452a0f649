/*
 * Checks what a tween writes and where: each animated property, the component that receives a
 * colour, what happens when there is nothing to write to, and the fields that content sets by
 * name. The scenes are assembled by hand before `go_live`, as tweens look for their target when
 * they play. Results are read from the transform, image, text or material itself and not from the
 * tween, so a value that is computed but not applied fails the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "packages/tween/tween.h"
#include "packages/tween/tween_types.h"
#include "tests/unit/tween/tween_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using tween::Ease;
using tween::Tween;
using tween::TweenProperty;
using tweentest::TweenScene;

// The two colours differ only in red, so a change between them shows in that channel.
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

TEST(TweenTarget, EachPropertyIsEasedOnTheWayAndEndsOnToExactly) {
    struct Case {
        TweenProperty property;
        Ease ease;
        float halfway;  // the share of the way gone at half the duration
    };
    // The shares follow from the easing curves at half time: quadratic out gives 1 - 0.5 * 0.5 =
    // 0.75, quadratic in 0.5 * 0.5 = 0.25. `OutBack` overshoots to about 1.088, so the eased share
    // must not be clamped to 1 on the way.
    const Case cases[] = {
        {TweenProperty::Scale, Ease::Linear, 0.5f},
        {TweenProperty::Scale, Ease::OutBack, 1.0876975f},
        {TweenProperty::Position, Ease::OutQuad, 0.75f},
        {TweenProperty::Position, Ease::OutBounce, 0.765625f},
        {TweenProperty::Color, Ease::InQuad, 0.25f},
        {TweenProperty::Fill, Ease::InOutQuad, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "property " << static_cast<int>(c.property) << " ease "
                                        << static_cast<int>(c.ease));
        TweenScene s;
        // Under a moved panel, so that the local position differs from the world one.
        GameObject* panel = s.object("Panel");
        // If the tween wrote world positions, the local y would be off by the panel's 10 and the
        // share below would be wrong by 2.5.
        panel->transform().set_local_position({10, 10, 10});
        GameObject* bar = s.object("Bar", panel);
        auto* image = bar->add_component<engine::Image>();
        auto* t = bar->add_component<Tween>();
        t->property = c.property;
        t->ease = c.ease;
        t->duration = 2;
        // The z values are equal, so the share is measured on x for scale, 1 to 3, and on y for
        // position, 2 to 6. A local y of 5 gives (5 - 2) / 4 = 0.75.
        t->from = {1, 2, 3};
        t->to = {3, 6, 3};
        t->from_color = kBlack;
        t->to_color = {1, 0.5f, 0, 1};
        t->from_fill = 0.2f;
        t->to_fill = 0.6f;
        // How far along the animated value is: 0 at `from`, 1 at `to`.
        const std::function<float()> share = [&]() -> float {
            const engine::Transform& tr = bar->transform();
            switch (c.property) {
                case TweenProperty::Scale:
                    return (tr.local_scale().x - 1) / 2;
                case TweenProperty::Position:
                    return (tr.local_position().y - 2) / 4;
                case TweenProperty::Color:
                    return image->color().r;
                case TweenProperty::Fill:
                    // The fill runs from 0.2 to 0.6, so 0.4 is half the way.
                    return (image->fill_amount() - 0.2f) / 0.4f;
            }
            // Reached by none of the listed properties; -1 matches no expected share.
            return -1;
        };
        s.go_live();
        EXPECT_NEAR(share(), 0.0f, 1e-6);
        // Half of the two-second duration.
        s.run(1);
        EXPECT_NEAR(share(), c.halfway, 1e-4);
        s.run(1);
        EXPECT_FALSE(t->is_playing());
        // Exact comparison on purpose: the last frame has to leave `to` itself, not a sum such as
        // from + (to - from) * share that may be off by a rounding error.
        switch (c.property) {
            case TweenProperty::Scale:
                EXPECT_EQ(bar->transform().local_scale(), t->to);
                break;
            case TweenProperty::Position:
                EXPECT_EQ(bar->transform().local_position(), t->to);
                break;
            case TweenProperty::Color:
                EXPECT_EQ(image->color(), t->to_color);
                break;
            case TweenProperty::Fill:
                EXPECT_EQ(image->fill_amount(), t->to_fill);
                break;
        }
    }
}

TEST(TweenTarget, ColourGoesToTheImageElseTheTextElseTheRenderersOwnMaterial) {
    TweenScene s;
    engine::Material paint("Paint");
    paint.set_color(kBlack);

    GameObject* button = s.object("Button");
    auto* button_image = button->add_component<engine::Image>();
    auto* button_text = button->add_component<engine::Text>();
    GameObject* label = s.object("Label");
    auto* label_text = label->add_component<engine::RichText>();
    GameObject* cone = s.object("Cone");
    auto* cone_renderer = cone->add_component<engine::MeshRenderer>();
    // Both cones start with the same material, so colouring it directly would repaint the other
    // cone as well.
    cone_renderer->set_shared_material(&paint);
    GameObject* other_cone = s.object("OtherCone");
    auto* other_renderer = other_cone->add_component<engine::MeshRenderer>();
    other_renderer->set_shared_material(&paint);
    // The manager's tween flashes the first cone from afar.
    GameObject* manager = s.object("Manager");

    // The button has both an image and a text to test which comes first, the label has only a
    // text, and the manager has nothing to colour itself.
    for (GameObject* target : {button, label, manager}) {
        auto* t = target->add_component<Tween>();
        t->property = TweenProperty::Color;
        t->from_color = kBlack;
        t->to_color = kRed;
        // Without a target a tween works on its own object, as those on the button and the label
        // do.
        if (target == manager) t->target = cone;
    }
    const Color text_before = button_text->color();
    s.go_live();
    // The duration is left at its default, so the exact red below relies on that default being no
    // longer than a second.
    s.run(1);

    EXPECT_EQ(button_image->color(), kRed);
    // Only the first match is coloured: the text beside an image keeps its colour.
    EXPECT_EQ(button_text->color(), text_before);
    EXPECT_EQ(label_text->color(), kRed);
    // The tween gives the renderer a material of its own before colouring it, so the pointer
    // changes while `paint` stays black and the other cone keeps it.
    EXPECT_NE(cone_renderer->shared_material(), &paint);
    EXPECT_EQ(cone_renderer->shared_material()->color(), kRed);
    EXPECT_EQ(paint.color(), kBlack);
    EXPECT_EQ(other_renderer->shared_material(), &paint);
}

TEST(TweenTarget, AMissingComponentOrTargetWarnsOncePerPlayAndChangesNothing) {
    struct Case {
        const char* what;
        TweenProperty property;
        bool target_destroyed;
        const char* warning;
    };
    const Case cases[] = {
        {"fill without an image", TweenProperty::Fill, false, "no Image to fill"},
        {"colour without a graphic", TweenProperty::Color, false, "no Image, Text or MeshRenderer"},
        {"target destroyed", TweenProperty::Scale, true, "target is gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        TweenScene s;
        GameObject* holder = s.object("Holder");
        GameObject* plate = s.object("Plate");
        // A scale of 2 that must survive: the tween whose target is destroyed may not fall back to
        // its own object.
        holder->transform().set_local_scale(glm::vec3(2));
        auto* t = holder->add_component<Tween>();
        t->property = c.property;
        t->target = c.target_destroyed ? plate : holder;
        // Kept off until the plate is destroyed. Otherwise `go_live` would start a play with the
        // target still alive, and the counts below would be one too high.
        t->set_enabled(false);
        s.go_live();
        if (c.target_destroyed) s.world.destroy(plate);
        s.world.tick(tweentest::kStep);

        t->set_enabled(true);
        s.run(0.5);
        // Half a second is 25 frames, yet there is one warning, so it belongs to the play and not
        // to the frame.
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.has(engine::LogLevel::Warning, c.warning));
        EXPECT_TRUE(log.has(engine::LogLevel::Warning, "Tween on /Holder"));
        t->restart();
        s.run(1);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
        EXPECT_EQ(holder->transform().local_scale(), glm::vec3(2));
        // A play that finds nothing to animate still counts as a play.
        EXPECT_EQ(t->play_count(), 2);
    }
}

TEST(TweenTarget, ContentSetsEveryFieldByName) {
    // The class has to be registered before it can be found by name.
    tween::register_types();
    const engine::ClassInfo* info = engine::TypeRegistry::instance().find("Tween");
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->can_create());
    TweenScene s;
    // The registry's `add_component` does not return a `Tween`, but the cast holds because `info`
    // is the entry found under that name.
    auto* t = static_cast<Tween*>(s.object("Bar")->add_component(*info));
    GameObject* fill = s.object("Fill");
    // Values come in the forms content uses: enums as lower-case names with underscores, an object
    // as a pointer, and a whole number for the float `to_fill`.
    const std::pair<const char*, engine::Value> fields[] = {
        {"property", std::string("fill")},
        {"target", fill},
        {"from", glm::vec3(1, 2, 3)},
        {"to", glm::vec3(4, 5, 6)},
        {"from_color", kBlack},
        {"to_color", kRed},
        {"from_fill", 0.25f},
        {"to_fill", int32_t{1}},
        {"duration", 0.5f},
        {"delay", 0.1f},
        {"ease", std::string("out_bounce")},
        {"loop", std::string("ping_pong")},
        {"ignore_time_scale", true},
    };
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        const engine::FieldInfo* f = info->find_field(name);
        // The value is written straight into the member, so the field needs an address.
        ASSERT_TRUE(f && f->address);
        std::string why;
        EXPECT_TRUE(engine::write_value(f->address(t), *f->type, value, &why)) << why;
    }
    EXPECT_EQ(t->property, TweenProperty::Fill);
    EXPECT_EQ(t->target.get(), fill);
    // The integer 1 was converted to the field's float type and not refused.
    EXPECT_EQ(t->to_fill, 1.0f);
    EXPECT_EQ(t->ease, Ease::OutBounce);
    EXPECT_EQ(t->loop, tween::TweenLoop::PingPong);
    EXPECT_TRUE(t->ignore_time_scale);
    // These go through accessors and not a member's address, so they are checked apart from the
    // fields above.
    for (const char* name : {"play_count", "is_playing", "enabled"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(info->find_field(name));
        EXPECT_TRUE(info->find_field(name)->is_property());
    }
    // Having no setter makes the two read-only: content can read the state of a play but not forge
    // it.
    EXPECT_FALSE(info->find_field("play_count")->set);
    EXPECT_FALSE(info->find_field("is_playing")->set);
    // The name by which other objects, such as a button, can restart the tween.
    ASSERT_TRUE(info->find_op("restart"));
}

}  // namespace
