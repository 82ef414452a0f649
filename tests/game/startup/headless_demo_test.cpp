// The headless demo a newcomer sees on a server: from the first scene it
// walks the start-up chain as a player would and says where it is.

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/shell/PrefKeys.h"
#include "tests/support/game_scene.h"

namespace {

// The log's print switch outlives the fixture, so the destructor turns it back on for whatever
// test runs next.
class HeadlessDemo : public gametest::GameScene {
  protected:
    HeadlessDemo() { engine::Log::set_print(false); }
    ~HeadlessDemo() override { engine::Log::set_print(true); }
};

TEST_F(HeadlessDemo, WalksTheStartUpChainToTheMenuPressingWhatAPlayerWould) {
    std::ostringstream out;
    EXPECT_EQ(cargame::run_headless(app(), "", 20, out, /*paced=*/false), 0);
    const std::string text = out.str();
    // Each line is searched from the start of the output, so this test checks presence but not
    // order.
    for (const char* line :
         {"scene \"Startup\"", "scene \"Splash\"", "accepts the privacy notice",
          "scene \"Loading\"", "claims the first daily reward", "closes the reward panel",
          "scene \"MainMenu\"", "claims the welcome coins", "the main menu is up"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing in:\n" << text;
    }
    // The stored values show that the reported presses took effect in the game and were not just
    // printed.
    EXPECT_EQ(prefs().get_int(PrefKeys::claim), 1);
    EXPECT_EQ(prefs().get_int(PrefKeys::UserMoney), 2000);
    EXPECT_TRUE(app().quit_requested());
}

// In this order, each once; a failure names the first line missing.
void expect_in_order(const std::string& text, std::initializer_list<const char*> lines) {
    size_t at = 0;
    for (const char* line : lines) {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " missing after " << at << " in:\n" << text;
        at = found;
    }
}

TEST_F(HeadlessDemo, GoesOnToACityLevelThatTheAutopilotCompletes) {
    std::ostringstream out;
    EXPECT_EQ(cargame::run_headless(app(), "", 300, out, /*paced=*/false), 0);
    expect_in_order(
        out.str(),
        {"the main menu is up", "presses PLAY", "chooses city driving", "chooses level 1",
         "scene \"Driving\"", "the autopilot drives level 1 of \"Driving\"", "checkpoint 1 of ",
         "parked at", "level 1 of \"Driving\" complete: 2800 coins", "the level is over"});
    EXPECT_EQ(prefs().get_int(PrefKeys::UnlockLevel_Driving_car), 1);
    EXPECT_LT(game_time(), 300);
}

// The second run finds the welcome coins and today's daily reward taken: it
// goes on past them to the level all the same.
TEST_F(HeadlessDemo, PlaysTheLevelAgainOnTheSaveOfAnEarlierRun) {
    std::ostringstream first;
    ASSERT_EQ(cargame::run_headless(app(), "", 300, first, /*paced=*/false), 0);
    ASSERT_NE(first.str().find("complete: 2800 coins"), std::string::npos) << first.str();
    relaunch();
    std::ostringstream second;
    EXPECT_EQ(cargame::run_headless(app(), "", 300, second, /*paced=*/false), 0);
    const std::string text = second.str();
    expect_in_order(text, {"accepts the privacy notice",
                           "skipped, this save is past it: the "
                           "player claims the welcome coins",
                           "the main menu is up", "presses PLAY", "chooses level 1",
                           "level 1 of \"Driving\" complete: 3600 coins", "the level is over"});
    EXPECT_EQ(text.find("the player claims the first daily reward ("), std::string::npos) << text;
    EXPECT_EQ(text.find("gave up"), std::string::npos) << text;
    EXPECT_EQ(prefs().get_int(PrefKeys::UserMoney), 3600);
}

// A save whose city levels are all locked: the level button never becomes
// pressable, and the demo says so once and stops instead of waiting out its time.
TEST_F(HeadlessDemo, AStepThatNeverComesEndsTheDemoWithOneLine) {
    prefs().set_int(PrefKeys::UnlockLevel_Driving_car, -1);
    std::ostringstream out;
    EXPECT_EQ(cargame::run_headless(app(), "", 300, out, /*paced=*/false), 1);
    const std::string text = out.str();
    const size_t chosen = text.find("chooses city driving");
    ASSERT_NE(chosen, std::string::npos) << text;
    const std::string after = text.substr(text.find('\n', chosen) + 1);
    EXPECT_EQ(after,
              "demo: gave up after 15.0 s in \"MainMenu\": /Menu Canvas/LevelsPanel2/Grid/Level1 "
              "(the player chooses level 1) never came; the demo ends\n");
    // The patience after the last press, and not the 300 s the run was given.
    EXPECT_LT(engine::Time::unscaled_time(), 60);
    EXPECT_TRUE(app().quit_requested());
}

TEST_F(HeadlessDemo, AShortRunSaysNothingOfAChainItDidNotFinish) {
    std::ostringstream out;
    // The splash alone lasts at least 8 s, 3 before the notice and 5 after accepting it, so a run
    // of 6 gets there but cannot reach the menu.
    EXPECT_EQ(cargame::run_headless(app(), "", 6, out, /*paced=*/false), 0);
    EXPECT_NE(out.str().find("scene \"Splash\""), std::string::npos);
    EXPECT_EQ(out.str().find("the main menu is up"), std::string::npos);
}

}  // namespace
