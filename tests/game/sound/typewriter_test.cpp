/*
 * Checks how typewriterUI reveals a label's text character by character in game time. A helper
 * builds a one-label scene and makes it live; the tests then advance the clock and compare the
 * label with the prefix due by then. Waits end halfway between two characters where possible, so
 * frame rounding cannot tip a result. Other cases restart, pause, deactivate or destroy the label
 * partway through.
 */
#include "game/shell/typewriterUI.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/game/sound/sound_fixture.h"

namespace typewriter_test {

class TypewriterTest : public sound_fixture::SoundScene {
  protected:
    // A label designed with `text`, typing itself out at 0.1 s a character.
    typewriterUI& add_typewriter(const std::string& text, bool active = true) {
        // Each call builds a fresh scene, so a test can loop over cases without text or routines
        // carried over from the last one.
        engine::GameObject* o = new_scene().create_object("Label");
        o->set_active(active);
        label = o->add_component<engine::Text>();
        label->set_text(text);
        // uiText stays unset here: the component then types into the Text on its own object.
        auto* t = o->add_component<typewriterUI>();
        t->typeSpeed = 0.1f;
        go_live();
        return *t;
    }

    std::string shown() const { return label->text(); }

    // Points into the scene of the latest add_typewriter call, so shown() reads that label only.
    engine::Text* label = nullptr;
};

TEST_F(TypewriterTest, TypesOneCharacterEveryTypeSpeed) {
    struct Case {
        const char* text;
        std::vector<std::string> after_each_step;
    };
    // "Hello" lists its full text twice to show that nothing is added after the end. The second
    // text is seven bytes but four characters, so a multi-byte character must appear whole in one
    // step.
    const Case cases[] = {
        {"Hello", {"H", "He", "Hel", "Hell", "Hello", "Hello"}},
        {"N\xC3\xA9 \xE2\x82\xAC", {"N", "N\xC3\xA9", "N\xC3\xA9 ", "N\xC3\xA9 \xE2\x82\xAC"}},
        {"", {"", ""}},
        // Stray bytes show as a mark each, so each is a step of its own.
        {"a\x80\x80"
         "b",
         {"a", "a\x80", "a\x80\x80",
          "a\x80\x80"
          "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        add_typewriter(c.text);
        // The first character shows at once, each next one a step later.
        run(0.05);
        // Characters fall due at 0, 0.1 and 0.2 s, and the samples are taken at 0.05, 0.15 and
        // 0.25 s.
        for (const std::string& expected : c.after_each_step) {
            EXPECT_EQ(shown(), expected);
            run(0.1);
        }
    }
}

TEST_F(TypewriterTest, TakesItsTextWhenCreatedAndTypesWhenEnabled) {
    typewriterUI& t = add_typewriter("Go", false);
    // Not created yet: the designed text is still on the label.
    EXPECT_EQ(shown(), "Go");
    // Disabled before the object is activated, so that creation and enabling happen as two
    // separate steps.
    t.set_enabled(false);
    t.game_object().set_active(true);
    // Created but not enabled: the text is taken and nothing typed yet.
    EXPECT_EQ(shown(), "");
    run(0.3);
    EXPECT_EQ(shown(), "");
    t.set_enabled(true);
    EXPECT_EQ(shown(), "G");
    run(0.15);
    EXPECT_EQ(shown(), "Go");
}

TEST_F(TypewriterTest, ReactivatedMidTextStartsAgainFromAnEmptyLabel) {
    struct Case {
        const char* name;
        void (*switch_to)(typewriterUI&, bool);
    };
    const Case cases[] = {
        {"object", [](typewriterUI& t, bool on) { t.game_object().set_active(on); }},
        // A disabled component's routine runs on: the restart must end it.
        {"component", [](typewriterUI& t, bool on) { t.set_enabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typewriterUI& t = add_typewriter("Parking");
        run(0.25);
        ASSERT_EQ(shown(), "Par");
        // Only "Par" is on the label now. The final check for "Parking" shows that the restart
        // uses the text taken at creation and not what the label holds.
        c.switch_to(t, false);
        c.switch_to(t, true);
        EXPECT_EQ(shown(), "P");
        run(0.15);
        EXPECT_EQ(shown(), "Pa");
        run(1);
        EXPECT_EQ(shown(), "Parking");
    }
}

TEST_F(TypewriterTest, AnInactiveLabelKeepsWhatWasTyped) {
    typewriterUI& t = add_typewriter("Parking");
    run(0.25);
    t.game_object().set_active(false);
    run(1);
    EXPECT_EQ(shown(), "Par");
}

TEST_F(TypewriterTest, TypesIntoTheChosenLabelOrDoesNothingWithoutOne) {
    engine::Scene& scene = new_scene();
    auto* target = scene.create_object("Title")->add_component<engine::Text>();
    target->set_text("Win");
    auto* chosen = scene.create_object("Typer")->add_component<typewriterUI>();
    chosen->uiText = target;
    chosen->typeSpeed = 0.1f;
    // Neither a chosen label nor a Text of its own: it must stay silent, which the log count at
    // the end checks.
    scene.create_object("Bare")->add_component<typewriterUI>();
    go_live();
    run(0.05);
    EXPECT_EQ(target->text(), "W");
    run(0.3);
    EXPECT_EQ(target->text(), "Win");
    EXPECT_EQ(log.count(engine::LogLevel::Error) + log.count(engine::LogLevel::Warning), 0);
}

TEST_F(TypewriterTest, APausedGameHoldsTheTyping) {
    add_typewriter("Pause");
    run(0.15);
    ASSERT_EQ(shown(), "Pa");
    engine::Time::set_time_scale(0);
    // Were these 3 s counted, the whole word would be out. The third letter is due at 0.2 s of
    // game time, so 0.15 s before the pause and 0.1 s after it give "Pau".
    run(3);
    EXPECT_EQ(shown(), "Pa");
    engine::Time::set_time_scale(1);
    run(0.1);
    EXPECT_EQ(shown(), "Pau");
}

TEST_F(TypewriterTest, ALabelDestroyedWhileTypingEndsTheTyping) {
    engine::Scene& scene = new_scene();
    auto* target = scene.create_object("Title")->add_component<engine::Text>();
    target->set_text("Gone");
    auto* t = scene.create_object("Typer")->add_component<typewriterUI>();
    t->uiText = target;
    go_live();
    run(0.06);
    // The typewriter sits on another object and outlives its label, so its routine has to notice
    // the loss itself.
    engine::destroy(&target->game_object());
    run(0.5);
    EXPECT_FALSE(t->uiText);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

}  // namespace typewriter_test
