// Every screen of the game, every panel it can show, as the player reaches
// it: from the launch (the persistent ad components and, from the main menu
// on, the badge), through the game's own operations and button taps. Each
// row then waits a few seconds, taking down every banner the screen puts up
// meanwhile, and checks the screen's rules (screen_layout.h) at the window's
// 16:9 and at a 19.5:9 phone's size, since the canvases and the banners scale
// differently.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "packages/adnet/ad_network.h"
#include "tests/game/layout/screen_layout.h"
#include "tests/support/game_scene.h"

namespace {

struct Row {
    std::string name;
    // The scene the panel is in; every scene after the start-up chain is
    // reached through the main menu, as a player reaches it.
    std::string scene;
    // Console lines that open the panel.
    std::string script;
    // Seconds of play after the script, while the banners come up.
    double settle = 3;
    // Console lines before the main menu opens (a first launch shows the welcome).
    std::string before = "pref int claim 1";
};

// gtest names a row by its name.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

constexpr glm::vec2 kScreens[] = {{1280, 720}, {2340, 1080}};

const Row kShellRows[] = {
    {"startup", "Startup", "", 0.5},
    {"splash_privacy", "Splash", "run 4"},
    {"loading_rewards", "Loading", "run 4"},
    {"menu_welcome", "MainMenu", "", 3, "pref int claim 0"},
    {"menu_main", "MainMenu", ""},
    {"menu_settings", "MainMenu", "call MenuController.LoadSettings"},
    {"menu_exit", "MainMenu", "call MenuController.LoadExit"},
    {"menu_modes_ad_wait", "MainMenu", "call MenuController.Load_mode", 1},
    {"menu_modes_first", "MainMenu", "call MenuController.Load_mode\nrun 9"},
    {"menu_modes_middle", "MainMenu",
     "call MenuController.Load_mode\nrun 9\ncall MenuController.next"},
    {"menu_modes_last", "MainMenu",
     "call MenuController.Load_mode\nrun 9\ncall MenuController.next\ncall MenuController.next\n"
     "call MenuController.next"},
    {"menu_parking_levels", "MainMenu", "call MenuController.LoadLevels"},
    {"menu_school_levels", "MainMenu", "call MenuController.LoadLevels1"},
    {"menu_city_levels", "MainMenu", "call MenuController.LoadLevel2"},
    {"menu_free_drive", "MainMenu", "call MenuController.LoadLevels3"},
    {"menu_level_chosen", "MainMenu",
     "call MenuController.LoadLevels\nrun 0.5\ncall LevelsController.SelectLevel 0", 1},
    {"menu_level_loading", "MainMenu",
     "call MenuController.LoadLevels\nrun 0.5\ncall LevelsController.SelectLevel 0\nrun 3.5", 1},
    {"menu_showroom", "MainMenu", "call MenuController.LoadPlayers"},
    {"menu_showroom_locked_car", "MainMenu",
     "call MenuController.LoadPlayers\ncall PlayerSelectionController.Next"},
    {"menu_showroom_no_money", "MainMenu",
     "pref int UserMoney 0\ncall MenuController.LoadPlayers\ncall PlayerSelectionController.Next\n"
     "call PlayerSelectionController.PurchaseTruck"},
    {"menu_paint_and_plates", "MainMenu",
     "call MenuController.LoadPlayers\nrun 0.5\nclick /Menu Canvas/PlayersPanel/Paint"},
    {"menu_shop", "MainMenu",
     "call MenuController.LoadPlayers\nrun 0.5\nclick /Menu Canvas/PlayersPanel/Shop"},
    {"menu_shop_items", "MainMenu",
     "call MenuController.LoadPlayers\nrun 0.5\nclick /Menu Canvas/PlayersPanel/Shop\nrun 0.5\n"
     "click /Menu Canvas/ShopPanel/Customise"},
    {"menu_shop_locked_car", "MainMenu",
     "call MenuController.LoadPlayers\nrun 0.5\nclick /Menu Canvas/PlayersPanel/Shop\nrun 0.5\n"
     "click /Menu Canvas/ShopPanel/Cars/Car2"},
    {"menu_shop_no_tokens", "MainMenu",
     "call MenuController.LoadPlayers\nrun 0.5\nclick /Menu Canvas/PlayersPanel/Shop\nrun 0.5\n"
     "click /Menu Canvas/ShopPanel/Cars/Car2\nclick /Menu Canvas/ShopPanel/Buy",
     1},
    {"menu_badge_picker", "MainMenu", "click /persistent/Display Selector/Badge"},
    {"menu_showroom_badge_picker", "MainMenu",
     "call MenuController.LoadPlayers\nrun 0.5\nclick /persistent/Display Selector/Badge"},
    {"school_cut_scene", "Driving School", "run 2"},
    // A cut-scene seen before offers its skip.
    {"school_cut_scene_skip", "Driving School", "run 2", 3,
     "pref int claim 1\npref int SchoolCutsceneSeen0 1"},
    // A hint, then a broken rule named on its sign with the hint still up.
    {"school_hint", "Driving School",
     "run 10.1\nenter hint\nexpect obj(/Canvas/HUD/Hint).active == true", 1},
    {"school_named_verdict", "Driving School",
     "run 10.1\ncar indicator off\nenter Indicator\nenter hint\n"
     "expect obj(/Canvas/HUD/RuleNotFollow).active == true\n"
     "expect obj(/Canvas/HUD/Hint).active == true",
     1},
    {"city_badge_picker", "Driving", "run 1\nclick /persistent/Display Selector/Badge"},
    {"city_pause_ad_wait", "Driving", "call Car_driving.PauseGame", 1.5},
    {"city_restart_loading", "Driving",
     "call Car_driving.PauseGame\nrun 9\ncall Car_driving.Restart", 1},
    {"city_home_loading", "Driving", "call Car_driving.Home\nrun 4.5", 1},
    {"city_last_level_complete", "Driving", "call Car_driving.CompleteGame\nrun 9", 3,
     "pref int claim 1\npref int CurrentLevelDriving_car 4"},
};

// The driving scenes, each with its manager and what comes before its HUD.
struct LevelScene {
    const char* prefix;
    const char* scene;
    const char* manager;
    const char* lead_in;
    bool levels;
    // Where the car is off the roads (on a park's path), for the way back's
    // button; nullptr where there is no way back (the closed car park).
    const char* off_road = nullptr;
};

const LevelScene kLevelScenes[] = {
    {"city", "Driving", "Car_driving", "", true, "[0, 0.45, 20]"},
    {"quick_drive", "City", "Car_driving", "", true, "[0, 0.45, 20]"},
    // The lesson's cut-scene first.
    {"school", "Driving School", "Driving_School_Manager", "run 13\n", true, "[-70, 0.45, -55]"},
    {"parking", "Parking", "Parking_Manager", "", true},
    {"free", "Free", "freemode_manager", "", false, "[57.5, 0.45, -112.5]"},
};

// What every driving scene shows: the HUD in each control scheme, the
// pause panel and, with levels, the complete and fail panels (an operation
// of the manager, or none).
struct LevelPanel {
    const char* suffix;
    const char* op;
    bool needs_levels;
};

const LevelPanel kLevelPanels[] = {
    {"hud", nullptr, false},
    {"hud_tilt", "tiltss", false},
    {"hud_wheel", "steeringss", false},
    {"pause", "PauseGame", false},
    {"complete", "CompleteGame", true},
    {"fail", "FailGame", true},
};

std::vector<Row> all_rows() {
    std::vector<Row> rows(std::begin(kShellRows), std::end(kShellRows));
    for (const LevelScene& s : kLevelScenes)
        for (const LevelPanel& p : kLevelPanels) {
            if (p.needs_levels && !s.levels) continue;
            std::string script = s.lead_in;
            script += p.op ? std::string("call ") + s.manager + "." + p.op + "\nrun 9" : "run 1";
            rows.push_back({std::string(s.prefix) + "_" + p.suffix, s.scene, script});
        }
    // The way back offered: the car off the roads for a few seconds.
    for (const LevelScene& s : kLevelScenes)
        if (s.off_road)
            rows.push_back({std::string(s.prefix) + "_way_back", s.scene,
                            std::string(s.lead_in) + "set obj(/Cars/Car0).position " + s.off_road +
                                "\nrun 3.5\nexpect obj(/Canvas/HUD/Recover).active == true"});
    return rows;
}

class ScreenLayout : public gametest::GameScene, public ::testing::WithParamInterface<Row> {
  protected:
    ScreenLayout() { engine::Log::set_print(false); }
    ~ScreenLayout() override { engine::Log::set_print(true); }

    void script(const std::string& lines) {
        if (lines.empty()) return;
        ASSERT_EQ(run_script(lines), cargame::QaConsole::kPassed) << console_output();
    }

    // The launch to the splash (the ad components live from then on), then,
    // past the start-up chain, the main menu and the row's scene.
    void reach(const Row& row) {
        app().boot();
        const std::string& scene = row.scene;
        if (scene == "Startup") return frame();
        ASSERT_TRUE(run_until_scene("Splash", 10));
        if (scene == "Splash") return;
        if (scene == "Loading") return load(scene);
        script(row.before);
        load("MainMenu");
        if (scene != "MainMenu") load(scene);
    }

    // Plays on for `seconds`, taking down every banner that comes on screen.
    std::vector<adnet::PlacedBanner> banners_within(double seconds) {
        std::vector<adnet::PlacedBanner> seen;
        for (double t = 0; t < seconds; t += app().frame_step()) {
            frame();
            for (const adnet::PlacedBanner& b : adnet::AdNetwork::instance().banners_on_screen())
                if (std::none_of(seen.begin(), seen.end(), [&b](const adnet::PlacedBanner& s) {
                        return s.size == b.size && s.position == b.position;
                    }))
                    seen.push_back(b);
        }
        return seen;
    }
};

TEST_P(ScreenLayout, EveryButtonCanBeTappedAndNothingOfOursLiesUnderAnAd) {
    const Row& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(reach(row));
    ASSERT_NO_FATAL_FAILURE(script(row.script));
    const std::vector<adnet::PlacedBanner> banners = banners_within(row.settle);
    for (const glm::vec2 screen : kScreens) {
        SCOPED_TRACE(testing::Message() << row.name << " at " << screen.x << "x" << screen.y);
        std::string all;
        for (const std::string& fault : layout::layout_faults(world(), screen, banners))
            all += "\n  " + fault;
        EXPECT_TRUE(all.empty()) << all;
    }
}

using ScreenLayoutTable = gametest::GameScene;

TEST_F(ScreenLayoutTable, CoversEveryScene) {
    const std::vector<Row> rows = all_rows();
    const std::vector<std::string>& scenes = app().content().build_list();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes)
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&scene](const Row& row) { return row.scene == scene; }))
            << "no row shows " << scene;
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, ScreenLayout, ::testing::ValuesIn(all_rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
