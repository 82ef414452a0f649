/*
 * Switches objects on and off through an ObjectActivator, both from a button's binding and by
 * direct calls. The target is written through reflection, and the tests cover one that is set, one
 * never set and one destroyed after being set.
 */
#include "engine/ui/object_activator.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace {

// Sets `target` the way content does, through the reflection.
void set_target(engine::ObjectActivator& a, engine::GameObject* target) {
    const engine::FieldInfo* f = engine::class_of<engine::ObjectActivator>().find_field("target");
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(f && f->set);
    f->set(&a, engine::Value(target));
}

TEST(ObjectActivator, ButtonsOpenAndClosePanelsThroughIt) {
    engine::World world;
    engine::GameObject* panel = world.create_object("Panel");
    // The button sits inside the panel it closes, so the click deactivates the button's own
    // parent. The test therefore reopens the panel by calling the activator directly.
    engine::GameObject* close = world.create_object("Close", panel);
    auto* activator = close->add_component<engine::ObjectActivator>();
    set_target(*activator, panel);
    auto* button = close->add_component<engine::Button>();
    button->on_click().push_back(engine::OpBinding{activator, "set_active", false});
    world.tick(1.0 / 60);

    EXPECT_TRUE(button->click());
    EXPECT_FALSE(panel->active_self());
    activator->toggle();
    EXPECT_TRUE(panel->active_self());
}

TEST(ObjectActivator, WithoutATargetItSwitchesItsOwnObjectAndAGoneTargetIsAnError) {
    engine::World world;
    engine::GameObject* self = world.create_object("Self");
    auto* own = self->add_component<engine::ObjectActivator>();
    own->deactivate();
    EXPECT_FALSE(self->active_self());

    engine::GameObject* holder = world.create_object("Holder");
    engine::GameObject* gone = world.create_object("Gone");
    auto* activator = holder->add_component<engine::ObjectActivator>();
    set_target(*activator, gone);
    world.destroy(gone);
    engine::LogCapture log;
    activator->deactivate();
    // A destroyed target is not treated like an unset one: the holder stays active instead of
    // being switched in its place.
    EXPECT_TRUE(holder->active_self());
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "its target is gone"));
}

}  // namespace
