/*
 * Exercises the three level panels of the menu: which buttons an unlock value opens, what a choice
 * stores, and how the wait, the ad panel and the loading screen follow it. The table-driven tests
 * write preferences first, then load the menu, then activate a panel, because the panel takes its
 * unlock value as it starts. The later tests build a panel from bare objects in the world, which
 * lets them give it surplus, broken or missing parts.
 */
#include "game/shell/LevelSelection.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/shell/LevelsController.h"
#include "game/shell/LevelsController1.h"
#include "game/shell/LevelsController2.h"
#include "game/shell/Loading.h"
#include "game/shell/PrefKeys.h"
#include "tests/game/menu/menu_fixture.h"

namespace level_selection_test {

using menu_test::kCanvas;
using ::testing::HasSubstr;

// One row for each panel. The component name is matched against error texts, and levels is a
// count, so valid indices run from 0 to levels - 1.
struct Mode {
    const char* panel;
    const char* component;
    const char* unlock_key;
    const char* current_key;
    const char* scene;
    int levels;
};

// The parking row has to stay first: the interstitial test takes it as kModes[0].
const std::vector<Mode> kModes = {
    {"LevelsPanel", "LevelsController", PrefKeys::UnlockLevelParkingMode,
     PrefKeys::CurrentLevelParkingMode, "Parking", 10},
    {"LevelsPanel1", "LevelsController1", PrefKeys::UnlockLevel_Driving_School_Mode,
     PrefKeys::CurrentLevelDrivingSchholMode, "Driving School", 5},
    {"LevelsPanel2", "LevelsController2", PrefKeys::UnlockLevel_Driving_car,
     PrefKeys::CurrentLevelDriving_car, "Driving", 5},
};

class LevelSelectionTest : public menu_test::MenuApp {
  protected:
    static std::string panel(const Mode& m) { return kCanvas + "/" + m.panel; }
    // Levels count from 0 but the grid's objects count from 1, so level 2 is the object Level3.
    static std::string button(const Mode& m, int level) {
        return panel(m) + "/Grid/Level" + std::to_string(level + 1);
    }
    // The panel opened, as its menu button does, and its start run.
    LevelSelection& open(const Mode& m) {
        // Activating alone is not enough: the frame after it lets the panel start and set up its
        // buttons.
        set_active(panel(m), true);
        frame();
        // Looked up as LevelSelection, so one helper serves all three controllers.
        auto* levels = component<LevelSelection>(panel(m));
        EXPECT_NE(levels, nullptr) << m.panel;
        return *levels;
    }
};

TEST_F(LevelSelectionTest, EachPanelOpensExactlyLevelsZeroToTheUnlockValue) {
    for (const Mode& m : kModes) {
        // Covers nothing unlocked, the first level alone, a middle value, the last level, and two
        // values past the end.
        for (int32_t unlock : {-1, 0, 2, m.levels - 1, m.levels, 1000}) {
            const std::string why = std::string(m.panel) + " unlock " + std::to_string(unlock);
            prefs().set_int(m.unlock_key, unlock);
            load_claimed_menu();
            LevelSelection& levels = open(m);
            // The field keeps the raw preference, 1000 included; the limit applies only to the
            // buttons.
            EXPECT_EQ(int_field(levels, "levelsUnlockedCity"), unlock) << why;
            // The unlock value is the highest open index, not a count. With 10 levels, 2 opens
            // three buttons, 9 opens ten, and 10 or 1000 still opens ten.
            const int open_count = unlock < 0 ? 0 : std::min(unlock + 1, m.levels);
            ASSERT_EQ(levels.levelButtons.size(), static_cast<size_t>(m.levels)) << why;
            for (int level = 0; level < m.levels; ++level) {
                const bool open_level = level < open_count;
                EXPECT_EQ(usable(button(m, level)), open_level) << why << " level " << level;
                EXPECT_EQ(active(button(m, level) + "/Open"), open_level) << why << " " << level;
                EXPECT_EQ(active(button(m, level) + "/Locked"), !open_level) << why << " " << level;
            }
        }
    }
}

// No unlock key is written here, so the result rests on the value the panels use when the key is
// absent.
TEST_F(LevelSelectionTest, AFreshInstallOpensTheFirstLevelOfEveryMode) {
    load_claimed_menu();
    for (const Mode& m : kModes) {
        open(m);
        EXPECT_TRUE(usable(button(m, 0))) << m.panel;
        EXPECT_FALSE(usable(button(m, 1))) << m.panel;
    }
}

TEST_F(LevelSelectionTest, TheChoiceIsStoredAtOnceAndTheSceneOpensThroughTheLoadingScreen) {
    for (const Mode& m : kModes) {
        // Opens levels 0 to 3, so the button of level 2 accepts the click.
        prefs().set_int(m.unlock_key, 3);
        load_claimed_menu();
        open(m);
        // Stopped on purpose: the check for 1 below then shows that the choice itself restarts
        // time.
        engine::Time::set_time_scale(0);
        click(button(m, 2));
        EXPECT_EQ(prefs().get_int(m.current_key, -1), 2) << m.panel;
        EXPECT_EQ(engine::Time::time_scale(), 1) << m.panel;
        EXPECT_TRUE(active(kCanvas + "/Adpanel")) << m.panel;
        EXPECT_TRUE(active(button(m, 2) + "/Selected")) << m.panel;

        // Brackets the change of screens: the ad panel is still up 3.25 s after the choice and
        // gone by 3.35 s.
        run(3.25);
        EXPECT_TRUE(active(kCanvas + "/Adpanel")) << m.panel;
        EXPECT_FALSE(active("/Loading Canvas/LoadingScreen")) << m.panel;
        run(0.1);
        EXPECT_FALSE(active(kCanvas + "/Adpanel")) << m.panel;
        EXPECT_TRUE(active("/Loading Canvas/LoadingScreen")) << m.panel;
        ASSERT_TRUE(run_until([&] { return scene_name() == m.scene; }, 10)) << m.panel;
    }
}

TEST_F(LevelSelectionTest, TheInterstitialComesInTheWaitAndASecondChoiceWins) {
    prefs().set_int(PrefKeys::UnlockLevelParkingMode, 4);
    // The claim preference is not set on this path, so the welcome panel must be clicked away
    // before the levels can be used.
    launch_with_ads();
    const Mode& parking = kModes[0];
    click("/Claim Canvas/ClaimPanel/Claim");
    open(parking);
    click(button(parking, 4));
    run(1);
    // The ad panel covers the grid by then: no finger gets there, but a
    // second choice made anyway still wins.
    invoke(button(parking, 1));
    EXPECT_EQ(prefs().get_int(PrefKeys::CurrentLevelParkingMode), 1);
    ASSERT_TRUE(run_until([&] { return scene_name() == "Parking"; }, 30));
    EXPECT_GE(adnet::AdNetwork::instance().shows(adnet::AdFormat::Interstitial), 1);
    // Checked again after the scene has opened, so that the first choice's pending work cannot
    // have put 4 back.
    EXPECT_EQ(prefs().get_int(PrefKeys::CurrentLevelParkingMode), 1);
}

TEST_F(LevelSelectionTest, ALevelTheModeDoesNotHaveIsRefused) {
    load_claimed_menu();
    for (const Mode& m : kModes) {
        LevelSelection& levels = open(m);
        // The nearest index on either side of the range: for parking, -1 and 10.
        for (int32_t bad : {-1, m.levels}) {
            // A new capture for each index, so the count of 1 belongs to a single refusal.
            engine::LogCapture log;
            levels.SelectLevel(bad);
            ASSERT_EQ(log.count(engine::LogLevel::Error), 1) << m.panel << " " << bad;
            EXPECT_THAT(log.texts(engine::LogLevel::Error)[0],
                        HasSubstr(std::string(m.component) + " on "));
            // A refused level leaves the key absent, which holds only while nothing earlier in
            // this test stores a choice.
            EXPECT_FALSE(prefs().has_key(m.current_key)) << m.panel << " " << bad;
            EXPECT_FALSE(active(kCanvas + "/Adpanel")) << m.panel << " " << bad;
        }
    }
}

// A parking panel built in code, for content the shipped menu does not have.
class LevelContentTest : public menu_test::MenuApp {
  protected:
    // Child 0 is the open look and child 1 the locked one. With two looks the button begins
    // locked, so an open look seen later was switched on by the panel.
    engine::GameObject* level_button(const std::string& name, bool with_button, int looks) {
        engine::GameObject* b = world().create_object(name, root);
        if (with_button) b->add_component<engine::Button>();
        for (int k = 0; k < looks; ++k)
            world().create_object(name + " look", b)->set_active(k == 1);
        return b;
    }

    // Created while the fixture is constructed, so each test body can hang buttons and a
    // controller on it before the first frame.
    engine::GameObject* root = world().create_object("Levels");
};

TEST_F(LevelContentTest, ButtonsBeyondTheModesLevelsStayLockedWithAnError) {
    // High enough to cover all eleven buttons, so only the mode's ten levels can keep the last
    // one, index 10, locked.
    prefs().set_int(PrefKeys::UnlockLevelParkingMode, 99);
    auto* levels = root->add_component<LevelsController>();
    for (int k = 0; k < 11; ++k)
        levels->levelButtons.push_back(level_button("L" + std::to_string(k), true, 2));
    // Capturing begins before the frame, because the panel reports its content when it starts.
    engine::LogCapture log;
    frame();
    ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_THAT(log.texts(engine::LogLevel::Error)[0], HasSubstr("11 buttons"));
    EXPECT_TRUE(levels->levelButtons[9]->get_component<engine::Button>()->interactable());
    EXPECT_FALSE(levels->levelButtons[10]->get_component<engine::Button>()->interactable());
    EXPECT_TRUE(levels->levelButtons[10]->child(1)->active_self());
}

TEST_F(LevelContentTest, ABrokenButtonIsReportedAndTheOthersStillOpen) {
    // Unlocks indices 0 to 3, the whole list below, so no button stays shut merely for being
    // locked.
    prefs().set_int(PrefKeys::UnlockLevelParkingMode, 3);
    auto* levels = root->add_component<LevelsController>();
    levels->levelButtons = {level_button("Fine", true, 2), level_button("No Button", false, 2),
                            level_button("No Looks", true, 0), nullptr};
    engine::LogCapture log;
    frame();
    const auto errors = log.texts(engine::LogLevel::Error);
    EXPECT_EQ(errors.size(), 3u) << "each broken button is told once";
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("levelButtons[1] has no Button")));
    EXPECT_THAT(errors,
                ::testing::Contains(HasSubstr("levelButtons[2] needs its open and locked looks")));
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("levelButtons[3] is not set")));
    EXPECT_TRUE(levels->levelButtons[0]->child(0)->active_self());
    // Missing looks do not stop a button from opening; only its pictures cannot be switched.
    EXPECT_TRUE(levels->levelButtons[2]->get_component<engine::Button>()->interactable());
}

TEST_F(LevelContentTest, WithoutALoadingScreenTheChoiceIsKeptAndTheErrorSaysWhatIsMissing) {
    auto* levels = root->add_component<LevelsController1>();
    frame();
    const std::string scene = scene_name();
    engine::LogCapture log;
    levels->SelectLevel(0);
    // Longer than the wait after a choice, so the missing loading screen has been reached and
    // reported.
    run(3.5);
    // The default of -1 tells a stored level 0 from a key that was never written.
    EXPECT_EQ(prefs().get_int(PrefKeys::CurrentLevelDrivingSchholMode, -1), 0);
    ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_THAT(log.texts(engine::LogLevel::Error)[0], HasSubstr("_loading is not set"));
    // Further time shows that the scene does not change late either.
    run(4);
    EXPECT_EQ(scene_name(), scene);
}

}  // namespace level_selection_test
