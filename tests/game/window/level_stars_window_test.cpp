// The level panel in the window as a player reaches it (Play, then the
// driving school's card): each open lesson's button shows the best stars
// the save holds for it. The picture is kept for looking at
// (screenshots/menu_level_stars.png).

#include <gtest/gtest.h>

#include <string>

#include "game/shell/PrefKeys.h"
#include "game/shell/StarRow.h"
#include "tests/game/window/window_scene.h"

namespace {

const std::string kPanel = "/Menu Canvas/LevelsPanel1";

std::string stars_of(int level) {
    return kPanel + "/Grid/Level" + std::to_string(level + 1) + "/Open/Stars";
}

class LevelStarsWindow : public gametest::WindowScene {};

TEST_F(LevelStarsWindow, TheLessonButtonsShowTheBestStarsSaved) {
    ASSERT_TRUE(ready());
    prefs().set_int(PrefKeys::claim, 1);
    prefs().set_int(PrefKeys::UnlockLevel_Driving_School_Mode, 3);
    const int best[] = {3, 2, 1};
    for (int level = 0; level < 3; ++level)
        prefs().set_int(PrefKeys::best_stars(PrefKeys::SchoolStars, level), best[level]);
    load("MainMenu");
    draw_for(0.5);
    ASSERT_TRUE(click("/Menu Canvas/MainMenuPanel/Play"));
    ASSERT_TRUE(run_until([&] { return active("/Menu Canvas/ModePanel"); }, 15));
    draw_for(0.5);
    ASSERT_TRUE(click("/Menu Canvas/ModePanel/Cards/mode1/Select"));
    draw_for(0.5);
    ASSERT_TRUE(active(kPanel));
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(component<StarRow>(stars_of(level))->shown(), best[level]) << level;
    // The fourth lesson is open and not yet won.
    EXPECT_EQ(component<StarRow>(stars_of(3))->shown(), 0);
    picture("menu_level_stars");
}

}  // namespace
