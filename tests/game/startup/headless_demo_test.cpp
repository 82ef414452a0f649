// The headless demo a newcomer sees on a server: from the first scene it
// walks the start-up chain as a player would and says where it is.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "engine/core/log.h"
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

TEST_F(HeadlessDemo, GoesOnToACityLevelThatTheAutopilotCompletes) {
    std::ostringstream out;
    EXPECT_EQ(cargame::run_headless(app(), "", 300, out, /*paced=*/false), 0);
    const std::string text = out.str();
    size_t at = 0;
    // In this order, each once.
    for (const char* line :
         {"the main menu is up", "presses PLAY", "chooses city driving", "chooses level 1",
          "scene \"Driving\"", "the autopilot drives level 1 of \"Driving\"", "checkpoint 1 of ",
          "parked at", "level 1 of \"Driving\" complete: 2800 coins", "the level is over"}) {
        // Searching from the previous hit makes the order count: a line that occurs only earlier
        // is missing.
        const size_t found = text.find(line, at);
        // Must stop the test, since npos would otherwise become the start of the next search.
        ASSERT_NE(found, std::string::npos) << line << " missing after " << at << " in:\n" << text;
        at = found;
    }
    EXPECT_EQ(prefs().get_int(PrefKeys::UnlockLevel_Driving_car), 1);
    // Ending below the limit of 300 shows that the run stopped because the level was over, not
    // because time ran out.
    EXPECT_LT(game_time(), 300);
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
