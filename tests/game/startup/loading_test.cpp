/*
 * Checks the loading screen that stands between the menu and a level. Calling Scene() on the
 * loader shows the screen, fills the bar by 0.3 per second of game time, and opens the level once
 * the bar is full. The tests load a fixture menu, start a load and compare bar, percentage and
 * elapsed game time with that rate. They also cover a stopped clock, a repeated press, unset parts
 * of the screen and scene names that cannot be opened.
 */
#include "tests/game/startup/startup_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "game/shell/Loading.h"

namespace loading_test {
namespace {

const std::string kMenu = "Startup Fixture Menu";
const std::string kScreen = "/Canvas/Loading Screen";
const std::string kLevel = "Free";
// From an empty bar, the level opens this long after Scene() at the earliest.
constexpr double kFullBarSeconds = 1 / 0.3;

class LoadingScreen : public startup_fixture::Game {
  protected:
    void SetUp() override { load(kMenu); }

    // Looked up afresh on each call, because reloading the menu replaces the objects and a kept
    // pointer would go stale.
    Loading* loader() { return component<Loading>("/Loader"); }
    engine::Image* bar() { return component<engine::Image>(kScreen + "/Bar"); }
    std::string percent() { return component<engine::RichText>(kScreen + "/Percent")->text(); }

    // Frames until the level has replaced the menu; the game time it took.
    double seconds_until_level(double limit) {
        // Game time, so a wait under a time scale of 0.5 counts half as long as the frames that
        // were run.
        const double from = game_time();
        EXPECT_TRUE(run_until_scene(kLevel, limit));
        return game_time() - from;
    }
};

// The whole number a percentage text shows, or -1 when it is not "<size=100>N%</size>".
int shown_percent(const std::string& text) {
    const std::string head = "<size=100>";
    const std::string tail = "%</size>";
    // The length check comes first: it leaves room for at least one digit and keeps the head and
    // tail from overlapping, so "<size=100>%</size>" gives -1.
    if (text.size() <= head.size() + tail.size() || text.rfind(head, 0) != 0 ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    const std::string digits = text.substr(head.size(), text.size() - head.size() - tail.size());
    // With digits alone left, a sign, space or decimal point gives -1 instead of being partly read
    // by stoi. "<size=100>45%</size>" gives 45.
    for (char c : digits)
        if (c < '0' || c > '9') return -1;
    return std::stoi(digits);
}

TEST_F(LoadingScreen, TheBarRisesWithGameTimeAndTheLevelOpensOnceItIsFull) {
    struct Case {
        float start_fill;
        double frame_step;
        float time_scale;
    };
    // The cases vary one thing at a time against the first: a longer frame, a slower clock and a
    // bar that starts half full.
    const std::vector<Case> cases = {
        {0, 1.0 / 60, 1}, {0, 1.0 / 30, 1}, {0, 1.0 / 60, 0.5f}, {0.5f, 1.0 / 60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start_fill) + ", step " +
                     std::to_string(c.frame_step) + ", scale " + std::to_string(c.time_scale));
        load(kMenu);
        app().set_frame_step(c.frame_step);
        engine::Time::set_time_scale(c.time_scale);
        bar()->set_fill_amount(c.start_fill);
        const double from = game_time();
        loader()->Scene(kLevel);
        EXPECT_TRUE(active(kScreen));

        // At 60 frames a second and scale 1 the bar gains 0.3 / 60 = 0.005 a frame; at scale 0.5
        // it gains 0.0025.
        const float rise = static_cast<float>(c.frame_step) * c.time_scale * 0.3f;
        float last = c.start_fill;
        int last_percent = -1;
        while (scene_name() == kMenu && game_time() - from < 10) {
            frame();
            // The bar and the text belong to the menu, so they must not be looked up once the
            // level has replaced it.
            if (scene_name() != kMenu) break;
            const float fill = bar()->fill_amount();
            // The frame that fills the bar may add less than a whole step, since the fill stops at
            // 1.
            if (fill < 1) {
                EXPECT_NEAR(fill - last, rise, 1e-5);
            }
            const int shown = shown_percent(percent());
            // A text in the wrong format reads as -1, which no fill rounds to, so this also checks
            // the markup.
            EXPECT_EQ(shown, std::lround(fill * 100)) << percent();
            EXPECT_GE(shown, last_percent);
            last = fill;
            last_percent = shown;
        }
        EXPECT_EQ(scene_name(), kLevel);
        // The player sees 100% for at least one frame before the level opens.
        EXPECT_EQ(last_percent, 100);
        const double took = game_time() - from;
        // A bar starting at 0.5 has half the way to go: 0.5 / 0.3, about 1.67 s.
        const double earliest = (1 - c.start_fill) * kFullBarSeconds;
        EXPECT_GE(took, earliest - 1e-4);
        // The two frames of leeway are scaled because the measured time is game time.
        EXPECT_LE(took, earliest + 2 * c.frame_step * c.time_scale);
    }
}

TEST_F(LoadingScreen, WithTheTimeScaleAtZeroTheBarHoldsAndTheLevelWaits) {
    loader()->Scene(kLevel);
    run(1);
    engine::Time::set_time_scale(0);
    const float held = bar()->fill_amount();
    EXPECT_NEAR(held, 0.3f, 0.01f);
    run(10);
    EXPECT_EQ(bar()->fill_amount(), held);
    EXPECT_EQ(scene_name(), kMenu);
    EXPECT_TRUE(active(kScreen));
    engine::Time::set_time_scale(1);
    // About 0.3 was filled in the first second, so roughly 0.7 / 0.3 = 2.33 s remain. An earlier
    // opening would mean the stopped time had counted.
    EXPECT_GE(seconds_until_level(5), (1 - held) * kFullBarSeconds - 1e-4);
}

TEST_F(LoadingScreen, ASecondPressWhileALevelLoadsDoesNotHurryIt) {
    click("/Canvas/Play Free");
    EXPECT_TRUE(active(kScreen));
    run(0.5);
    // The loading screen covers the button by then; pressed anyway, it does not hurry the load.
    invoke("/Canvas/Play Free");
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "\"Free\" is already loading"));
    // Half a second has passed, leaving about 2.83 s. A second fill running beside the first would
    // open the level sooner.
    EXPECT_GE(seconds_until_level(5), kFullBarSeconds - 0.5 - 1e-4);
}

TEST_F(LoadingScreen, AMissingPartOfTheScreenDoesNotKeepTheLevelShut) {
    struct Case {
        std::string missing;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"loadingSlider", "loadingSlider is not set"},
        {"loadingText", ""},
        {"loadingScreen", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        load(kMenu);
        // Errors are counted per case below, so those of the previous case must go.
        log.clear();
        Loading* screen = loader();
        if (c.missing == "loadingSlider") screen->loadingSlider = nullptr;
        if (c.missing == "loadingText") screen->loadingText = nullptr;
        if (c.missing == "loadingScreen") screen->loadingScreen = nullptr;
        screen->Scene(kLevel);
        const double took = seconds_until_level(5);
        // The same bounds as with a whole screen: the wait does not depend on the part that is
        // missing.
        EXPECT_GE(took, kFullBarSeconds - 1e-4);
        EXPECT_LE(took, kFullBarSeconds + 2 * kFrame);
        // Only the missing slider is reported, and once, not on each frame; the other two parts
        // may be left out silently.
        EXPECT_EQ(log.count(engine::LogLevel::Error), c.error.empty() ? 0 : 1);
        if (!c.error.empty()) {
            EXPECT_TRUE(log.has(engine::LogLevel::Error, c.error));
        }
    }
}

TEST_F(LoadingScreen, ASceneThatCannotOpenLeavesThePlayerInTheMenu) {
    struct Case {
        std::string name;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"", "no scene name was given"},
        {"No Such Scene", "\"No Such Scene\" could not be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(kMenu);
        loader()->Scene(c.name);
        run(1);
        EXPECT_EQ(scene_name(), kMenu);
        // A loading screen left up would cover the menu with no level on the way to replace it.
        EXPECT_FALSE(active(kScreen));
        EXPECT_TRUE(log.has(engine::LogLevel::Error, c.error));
    }
}

}  // namespace
}  // namespace loading_test
