/*
 * Checks what a click on a button runs, in what order, and when it runs nothing. Bindings name the
 * "Record" op of a ClickProbe, which appends to one global list, and the listener appends to the
 * same list, so a test can compare the whole sequence at once. Building a ButtonScene clears that
 * list and ticks the world once before the test clicks.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace {

std::vector<std::string> g_calls;

class ClickProbe : public engine::Behaviour {
    ENGINE_COMPONENT(ClickProbe, engine::Behaviour)
    static void describe(engine::TypeInfo<ClickProbe>& t) { t.op("Record", &ClickProbe::Record); }
    void Record(int32_t n) { g_calls.push_back(name() + std::to_string(n)); }
};

engine::OpBinding bind(engine::Component* target, int32_t n) {
    return {target, "Record", n};
}

struct ButtonScene {
    engine::World world;
    engine::GameObject* object = world.create_object("Play");
    engine::Button* button = object->add_component<engine::Button>();
    ClickProbe* a = world.create_object("A")->add_component<ClickProbe>();
    ClickProbe* b = world.create_object("B")->add_component<ClickProbe>();

    ButtonScene() {
        g_calls.clear();
        // The targets alternate b, a, b, so running the bindings grouped by target or in creation
        // order would not give B1, A2, B3.
        button->on_click() = {bind(b, 1), bind(a, 2), bind(b, 3)};
        button->add_listener([] { g_calls.push_back("listener"); });
        world.tick(1.0 / 60);
    }
};

TEST(Button, ClickRunsBindingsInOrderThenListeners) {
    ButtonScene s;
    EXPECT_TRUE(s.button->click());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B1", "A2", "B3", "listener"}));
}

TEST(Button, ClickRunsOnlyWhenActiveEnabledAndInteractable) {
    struct Case {
        bool parent_active, enabled, interactable, runs;
    };
    const Case cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case empties g_calls, so the emptiness check below sees this case's
        // click alone.
        ButtonScene s;
        engine::GameObject* panel = s.world.create_object("Panel");
        s.object->set_parent(panel);
        // Only the parent is switched off; the button's own object keeps its active flag, so this
        // case tests inherited activity.
        panel->set_active(c.parent_active);
        s.button->set_enabled(c.enabled);
        s.button->set_interactable(c.interactable);
        EXPECT_EQ(s.button->click(), c.runs);
        EXPECT_EQ(g_calls.empty(), !c.runs);
    }
}

TEST(Button, BindingToDestroyedTargetLogsAndTheRestStillRun) {
    ButtonScene s;
    s.world.destroy(&s.a->game_object());
    // The capture starts after the destroy, so the single error counted below comes from the
    // click.
    engine::LogCapture log;
    EXPECT_TRUE(s.button->click());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B1", "B3", "listener"}));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "Record"));
    // The second click comes after a tick, and the dead binding is still skipped: B1, B3 and the
    // listener make three calls.
    s.world.tick(1.0 / 60);
    g_calls.clear();
    EXPECT_TRUE(s.button->click());
    EXPECT_EQ(g_calls.size(), 3u);
}

TEST(Button, ListenerThatRemovesListenersDuringClickIsSafe) {
    ButtonScene s;
    s.button->remove_all_listeners();
    int second = 0;
    // This listener empties the list while the click is going through it. The second one still
    // runs in that click, and the next click finds neither, so the counter stays at 1.
    s.button->add_listener([&] { s.button->remove_all_listeners(); });
    s.button->add_listener([&] { ++second; });
    EXPECT_TRUE(s.button->click());
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(s.button->click());
    EXPECT_EQ(second, 1);
}

}  // namespace
