/*
 * Drives the main menu through its scene buttons and direct calls, and checks the panels shown,
 * the values stored, the links opened and the errors logged. Most tests store preferences, load
 * the menu so that its start reads them, then act and look at the scene. The claim panel covers
 * the menu until a claim of 1 is stored, so tests that click menu buttons either load an already
 * claimed menu or press Claim first. Ad waits run on game time, so they are stepped with run and
 * checked just before and just after their end.
 */
#include "game/shell/MenuController.h"

#include <gmock/gmock.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/shell/PrefKeys.h"
#include "packages/tween/tween.h"
#include "tests/game/menu/menu_fixture.h"

namespace menu_controller_test {

using menu_test::kCanvas;
using menu_test::kMainPanel;
using menu_test::kModePanel;
using menu_test::kPlayersPanel;
using ::testing::HasSubstr;

const std::string kClaimPanel = "/Claim Canvas/ClaimPanel";
const std::string kShowroomCamera = "/Showroom/Showroom Camera";
const std::string kVfxs = "/Showroom/Vfxs";
const std::string kAdpanel = kCanvas + "/Adpanel";
const std::string kNewAdPanel = kCanvas + "/NewAdPanel";

// The panels the switches set, in the order of the switch table.
const std::vector<std::string> kPanels = {kMainPanel,
                                          kCanvas + "/ExitPanel",
                                          kCanvas + "/SettingsPanel",
                                          kModePanel,
                                          kCanvas + "/LevelsPanel",
                                          kCanvas + "/LevelsPanel1",
                                          kCanvas + "/LevelsPanel2",
                                          kCanvas + "/LevelsPanel3",
                                          kPlayersPanel};

class MenuControllerTest : public menu_test::MenuApp {
  protected:
    // Tests put the panels in a known state with this before a switch, so that a panel the switch
    // leaves alone can be told from one it sets.
    void set_panels(bool on) {
        for (const std::string& p : kPanels) set_active(p, on);
    }
    // '+' on, '-' off, '.' as before (`before`), one character per panel.
    void expect_panels(const std::string& pattern, bool before, const std::string& why) {
        // A pattern needs one character for each entry of kPanels, in the same order: "+--------"
        // means the main panel on and the other eight off. A panel added to the list needs a new
        // character in every pattern.
        for (size_t k = 0; k < kPanels.size(); ++k) {
            const bool expected = pattern[k] == '.' ? before : pattern[k] == '+';
            EXPECT_EQ(active(kPanels[k]), expected) << why << ": " << kPanels[k];
        }
    }
    std::string coin_label(size_t k) { return menu().UserMoney.at(k)->text(); }
};

TEST_F(MenuControllerTest, TheShippedMenuBuildsWithoutAnError) {
    // The capture must exist before the build, or errors logged while the scene is made would be
    // missed.
    engine::LogCapture log;
    EXPECT_NE(app().content().build_scene("MainMenu"), nullptr);
    EXPECT_THAT(log.texts(engine::LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(MenuControllerTest, TheShowroomsCarsPricesAndOwnershipKeysAreUsable) {
    load_menu();
    auto* showroom = component<PlayerSelectionController>("/Menu");
    ASSERT_NE(showroom, nullptr);
    const size_t cars = static_cast<size_t>(PlayerSelectionController::kCarCount);
    ASSERT_EQ(showroom->players.size(), cars);
    ASSERT_EQ(showroom->CarPrice.size(), cars);
    ASSERT_EQ(showroom->CarPrefName.size(), cars);
    ASSERT_EQ(showroom->_CarStats.size(), cars);
    EXPECT_EQ(showroom->CarPrice[0], 0) << "the first car is free";
    std::set<std::string> keys;
    for (size_t car = 0; car < cars; ++car) {
        const std::string& key = showroom->CarPrefName[car];
        EXPECT_FALSE(key.empty()) << car;
        EXPECT_FALSE(PrefKeys::is_reserved(key)) << key;
        // insert reports false for a key already in the set. Two cars sharing a key would share
        // their ownership, so each key must be unique as well as not reserved.
        EXPECT_TRUE(keys.insert(key).second) << key << " is used twice";
        // The showroom and the menu each hold a list of cars; both must name the same objects in
        // the same order, since one index is used for both.
        EXPECT_EQ(showroom->players[car].get(), menu().players[car].get()) << car;
        const CarStats& stats = showroom->_CarStats[car];
        // The counts must agree because a car's stats, its fill images and the showroom's bars are
        // matched by index.
        EXPECT_EQ(stats.CarStatsFillImg.size(), showroom->Fillbar.size()) << car;
        EXPECT_EQ(stats.Stats.size(), stats.CarStatsFillImg.size()) << car;
        // A stat is a share of a full bar, so it has to lie between 0 and 1.
        for (float value : stats.Stats) EXPECT_TRUE(value >= 0 && value <= 1) << car;
    }
}

TEST_F(MenuControllerTest, AFreshInstallShowsTheStartingCoinsOnceAndLaterLaunchesAddNone) {
    load_menu();
    EXPECT_EQ(prefs().get_int(PrefKeys::UserMoney), 2000);
    EXPECT_EQ(prefs().get_int(PrefKeys::GamePlayFirstTime), 1);
    EXPECT_EQ(coin_label(0), "2000");
    EXPECT_EQ(coin_label(1), "2000");
    EXPECT_EQ(app().platform().sleep_timeout(), engine::Platform::kSleepNever);

    // 150 differs from the starting 2000, so a second grant would show, whether it replaced the
    // balance or added to it.
    prefs().set_int(PrefKeys::UserMoney, 150);
    load_menu();
    EXPECT_EQ(prefs().get_int(PrefKeys::UserMoney), 150);
    EXPECT_EQ(coin_label(0), "150");
    EXPECT_EQ(coin_label(1), "150");
}

TEST_F(MenuControllerTest, OnlyAClaimOfExactlyOneHidesTheClaimPanelAtStart) {
    struct Case {
        std::optional<int32_t> claim;
        bool hidden;
    };
    // The absent case must come first, since the later ones store the key and nothing removes it.
    // 2 and -1 are there to rule out a test for "not zero" or "above zero".
    const std::vector<Case> cases = {
        {std::nullopt, false}, {0, false}, {1, true}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        const std::string name = c.claim ? std::to_string(*c.claim) : "absent";
        if (c.claim) prefs().set_int(PrefKeys::claim, *c.claim);
        load_menu();
        EXPECT_EQ(active(kClaimPanel), !c.hidden) << name;
        // The menu canvas and the showroom camera are the opposite of the claim panel: both stay
        // off until it is gone.
        EXPECT_EQ(active(kCanvas), c.hidden) << name;
        EXPECT_EQ(active(kShowroomCamera), c.hidden) << name;
    }
}

TEST_F(MenuControllerTest, TheClaimButtonOpensTheMenuAndEveryLaterStartSkipsThePanel) {
    load_menu();
    click(kClaimPanel + "/Claim");
    EXPECT_EQ(prefs().get_int(PrefKeys::claim), 1);
    EXPECT_FALSE(active(kClaimPanel));
    EXPECT_TRUE(active(kCanvas));
    EXPECT_TRUE(active(kShowroomCamera));
    EXPECT_TRUE(active(kMainPanel));

    // The second load starts from the claim stored by the click, with nothing set by the test.
    load_menu();
    EXPECT_FALSE(active(kClaimPanel));
    EXPECT_TRUE(active(kCanvas));
}

TEST_F(MenuControllerTest, EveryStartStoresVfSoTheCarPanelShowsItsEffects) {
    // 7 is a value the start has to overwrite. The effects themselves stay hidden until the car
    // panel is opened.
    prefs().set_int(PrefKeys::vf, 7);
    load_menu();
    EXPECT_EQ(prefs().get_int(PrefKeys::vf), 1);
    EXPECT_FALSE(active(kVfxs));
    menu().LoadPlayers();
    EXPECT_TRUE(active(kVfxs));

    // Only a stored 1 shows them.
    set_active(kVfxs, false);
    prefs().set_int(PrefKeys::vf, 0);
    menu().LoadPlayers();
    EXPECT_FALSE(active(kVfxs));
}

TEST_F(MenuControllerTest, EachPanelSwitchSetsItsPanelsAndLeavesTheRest) {
    struct Row {
        const char* op;
        const char* panels;  // main exit settings mode levels levels1 levels2 levels3 players
    };
    // The dot in the Load_mode row is the mode panel: it is left as it was here, because it opens
    // only after the ad wait and no time passes in this test.
    const std::vector<Row> rows = {
        {"LoadMenu", "+--------"},    {"LoadExit", "-+-------"},    {"LoadSettings", "--+------"},
        {"LoadLevels", "----+----"},  {"LoadLevels1", "-----+---"}, {"LoadLevel2", "------+--"},
        {"LoadLevels3", "-------+-"}, {"LoadPlayers", "--------+"}, {"Load_mode", "---.-----"},
    };
    load_menu();
    for (const Row& row : rows) {
        // Each switch runs once from all panels on and once from all off. One starting state alone
        // could not tell a panel that was set from one that already stood that way.
        for (bool before : {true, false}) {
            set_panels(before);
            call_op(menu(), row.op);
            expect_panels(row.panels, before, row.op);
        }
    }
}

TEST_F(MenuControllerTest, BackToTheMainPanelSwitchesTheShowroomOff) {
    load_menu();
    auto* showroom = component<PlayerSelectionController>("/Menu");
    ASSERT_NE(showroom, nullptr);
    EXPECT_TRUE(showroom->enabled());
    // The car panel is opened first, so that going back is tested after a visit to the showroom.
    menu().LoadPlayers();
    menu().LoadMenu();
    EXPECT_FALSE(showroom->enabled());
}

TEST_F(MenuControllerTest, TheStoredChoiceOpensItsLevelPanelAndOtherValuesNothing) {
    struct Case {
        std::optional<int32_t> thing;  // nullopt: nothing stored yet
        const char* panels;            // as kPanels
    };
    // A fresh store first: nothing is ever removed from it.
    const std::vector<Case> cases = {
        {std::nullopt, "........."},
        {0, "...-+---."},
        {1, "...--+--."},
        {2, "...---+-."},
        {3, "....---+."},
        {4, "........."},
        {-1, "........."},
    };
    load_menu();
    for (const Case& c : cases) {
        const std::string name = c.thing ? std::to_string(*c.thing) : "absent";
        if (c.thing) menu().SaveSelectedThing(*c.thing);
        for (bool before : {true, false}) {
            set_panels(before);
            menu().LoadSelectedThing();
            expect_panels(c.panels, before, name);
        }
    }
}

TEST_F(MenuControllerTest, TheChoiceIsOnDiskAsSoonAsItIsStored) {
    load_menu();
    menu().SaveSelectedThing(2);
    // A second store reads the same file, so the value is found only if it was written out and not
    // just kept in memory.
    engine::Prefs reread(save.path());
    EXPECT_EQ(reread.get_int(PrefKeys::SelectedThing, -1), 2);
}

TEST_F(MenuControllerTest, TheModePanelOpensAfterTheAdWaitAndItsInterstitial) {
    launch_with_ads();
    click(kClaimPanel + "/Claim");
    click(kMainPanel + "/Play");
    EXPECT_TRUE(active(kAdpanel));
    EXPECT_FALSE(active(kMainPanel));
    EXPECT_FALSE(active(kModePanel));
    // The counter is read afresh at each call, so the same lambda serves before and after the
    // wait.
    const auto shows = [] {
        return adnet::AdNetwork::instance().shows(adnet::AdFormat::Interstitial);
    };

    // Just short of three seconds no ad has been shown yet. The mode panel then has to appear
    // after the ad, hence the generous limit of 20 seconds and exactly one show.
    run(2.9);
    EXPECT_EQ(shows(), 0);
    EXPECT_FALSE(active(kModePanel));
    ASSERT_TRUE(run_until([&] { return active(kModePanel); }, 20));
    EXPECT_EQ(shows(), 1);
    EXPECT_FALSE(active(kAdpanel));
}

TEST_F(MenuControllerTest, WithoutTheAdComponentsTheModePanelOpensAfterThreePointThreeSeconds) {
    load_menu();
    menu().Load_mode();
    // Without ads the panel still waits. It is closed at 3.25 seconds and open at 3.35, which pins
    // the moment to about 3.3.
    run(3.25);
    EXPECT_TRUE(active(kAdpanel));
    EXPECT_FALSE(active(kModePanel));
    run(0.1);
    EXPECT_FALSE(active(kAdpanel));
    EXPECT_TRUE(active(kModePanel));
}

TEST_F(MenuControllerTest, TheCarouselStepsThroughTheFourCards) {
    struct Case {
        const char* presses;  // n: next, p: previous, from the menu's start
        // This is the raw step counter, not the card: it runs past both ends, to -1 after one "p"
        // and to 4 after "nnnn", while the card stays at 1 or 4.
        int32_t ii;
        int card;  // 1 to 4
        bool next_usable;
        bool prev_usable;
    };
    // The buttons depend on the presses and not only on the counter: "nnn" and "nnnnp" both end at
    // 3 on card 4, yet the first leaves only Prev usable and the second only Next.
    const std::vector<Case> cases = {
        {"", 0, 1, true, false},      {"n", 1, 2, true, true},    {"nn", 2, 3, true, true},
        {"nnn", 3, 4, false, true},   {"nnnp", 2, 3, true, true}, {"nnnn", 4, 4, false, true},
        {"nnnnp", 3, 4, true, false}, {"p", -1, 1, true, false},  {"pn", 0, 1, true, false},
        {"nnpp", 0, 1, true, false},
    };
    for (const Case& c : cases) {
        // A fresh menu for each case puts the counter back to 0.
        load_menu();
        set_active(kModePanel, true);
        // The methods are called directly, so a step can be taken even where its button is
        // unusable, as the fourth "n" does.
        for (const char* p = c.presses; *p; ++p) (*p == 'n') ? menu().next() : menu().previous();
        EXPECT_EQ(int_field(menu(), "ii"), c.ii) << c.presses;
        for (int card = 1; card <= 4; ++card)
            EXPECT_EQ(active(kModePanel + "/Cards/mode" + std::to_string(card)), card == c.card)
                << c.presses << " card " << card;
        EXPECT_EQ(usable(kModePanel + "/Next"), c.next_usable) << c.presses;
        EXPECT_EQ(usable(kModePanel + "/Prev"), c.prev_usable) << c.presses;
        // The button's animation runs only while the button can be pressed, so both must change
        // together.
        EXPECT_EQ(component<tween::Tween>(kModePanel + "/Next")->enabled(), c.next_usable)
            << c.presses;
        EXPECT_EQ(component<tween::Tween>(kModePanel + "/Prev")->enabled(), c.prev_usable)
            << c.presses;
    }
}

TEST_F(MenuControllerTest, TheCarouselButtonsOfTheSceneStepIt) {
    load_claimed_menu();
    set_active(kModePanel, true);
    click(kModePanel + "/Next");
    click(kModePanel + "/Next");
    click(kModePanel + "/Prev");
    EXPECT_TRUE(active(kModePanel + "/Cards/mode2"));
    // Two steps forward and one back leave the counter at 1, which is the second card.
    EXPECT_EQ(int_field(menu(), "ii"), 1);
}

TEST_F(MenuControllerTest, EachModeCardStoresItsPanelAndOpensIt) {
    struct Case {
        int card;
        int32_t thing;
        const char* panel;
    };
    // Cards and stored values are not in the same order: card 1 stores 1 and card 2 stores 0. The
    // stored value is what names the panel, so the cards can be rearranged without changing it.
    const std::vector<Case> cases = {{1, 1, "/LevelsPanel1"},
                                     {2, 0, "/LevelsPanel"},
                                     {3, 2, "/LevelsPanel2"},
                                     {4, 3, "/LevelsPanel3"}};
    for (const Case& c : cases) {
        load_claimed_menu();
        menu().LoadMenu();
        set_active(kModePanel, true);
        // The carousel starts on card 1, so card 3 needs two presses.
        for (int step = 1; step < c.card; ++step) click(kModePanel + "/Next");
        click(kModePanel + "/Cards/mode" + std::to_string(c.card) + "/Select");
        EXPECT_EQ(prefs().get_int(PrefKeys::SelectedThing, -1), c.thing) << c.card;
        EXPECT_TRUE(active(kCanvas + c.panel)) << c.card;
        EXPECT_FALSE(active(kModePanel)) << c.card;
    }
}

TEST_F(MenuControllerTest, ChangeControlCyclesTouchTiltWheelAndTheDirectButtonsSelectOne) {
    load_claimed_menu();
    std::vector<int32_t> schemes;
    // The first press gives scheme 0, not 1, so the cycle begins before its first entry; the
    // fourth press shows it wrapping from 2 to 0.
    for (int press = 0; press < 4; ++press) {
        menu().ChangeControl();
        schemes.push_back(vehicle::VehicleSettings::control_scheme());
    }
    EXPECT_THAT(schemes, ::testing::ElementsAre(0, 1, 2, 0));

    const std::string controls = kCanvas + "/SettingsPanel/Controls/";
    set_active(kCanvas + "/SettingsPanel", true);
    click(controls + "Steering");
    EXPECT_EQ(vehicle::VehicleSettings::control_scheme(), 2);
    click(controls + "Tilt");
    EXPECT_EQ(vehicle::VehicleSettings::control_scheme(), 1);
    click(controls + "Buttons");
    EXPECT_EQ(vehicle::VehicleSettings::control_scheme(), 0);
    // The direct buttons leave the cycle where it was: its next step is tilt.
    click(controls + "ChangeControl");
    EXPECT_EQ(vehicle::VehicleSettings::control_scheme(), 1);
}

TEST_F(MenuControllerTest, EachQualityButtonSetsItsLevelAndAnUnknownLevelChangesNothing) {
    load_claimed_menu();
    set_active(kCanvas + "/SettingsPanel", true);
    for (int level = 0; level <= 5; ++level) {
        click(kCanvas + "/SettingsPanel/Graphics/Quality" + std::to_string(level));
        EXPECT_EQ(app().platform().quality_level(), level);
    }
    // These are one below and one above the six valid levels. The loop before ended on 5, so that
    // is the level a refused call must leave in place.
    for (int32_t bad : {-1, 6}) {
        engine::LogCapture log;
        menu().gpu_quality(bad);
        EXPECT_EQ(app().platform().quality_level(), 5) << bad;
        ASSERT_EQ(log.count(engine::LogLevel::Error), 1) << bad;
        EXPECT_THAT(log.texts(engine::LogLevel::Error)[0], HasSubstr("gpu_quality")) << bad;
    }
}

TEST_F(MenuControllerTest, TheLinksOpenTheStorePagesAndThePrivacyPage) {
    struct Case {
        const char* button;
        const char* url;
    };
    const std::vector<Case> cases = {
        {"RateUs", "https://apps.quenmoor.com/store/apps/details?id=com.quenmoor.drivingschool"},
        {"MoreGames", "https://apps.quenmoor.com/store/apps/developer?id=Quenmoor"},
        {"Privacy", "https://quenmoor.com/privacy"},
    };
    load_claimed_menu();
    for (const Case& c : cases) {
        click(kMainPanel + "/" + c.button);
        EXPECT_EQ(app().platform().opened_url(), c.url) << c.button;
    }
    // The count is taken after the three links, so the comparison shows that CrossPromotion adds
    // none.
    const size_t opened = app().platform().opened_urls().size();
    menu().CrossPromotion();
    EXPECT_EQ(app().platform().opened_urls().size(), opened);
}

TEST_F(MenuControllerTest, StorePagesEncodeTheirIdAndAMissingAddressOpensNothing) {
    // The host ends in a slash and the path begins with one, yet the result has just one between
    // them. The space, & and = are escaped, since a bare & would otherwise end the id and start
    // another parameter.
    EXPECT_EQ(
        MenuController::store_page("https://store.example/", "/store/apps/details", "a b&c=d"),
        "https://store.example/store/apps/details?id=a%20b%26c%3Dd");
    load_menu();
    MenuController& m = menu();
    m.storeHost.clear();
    m.privacyUrl.clear();
    for (auto op :
         {&MenuController::RateUs, &MenuController::MoreGames, &MenuController::Privacy}) {
        // A new capture for each call: RateUs and MoreGames both lack the same host, and each has
        // to report it once.
        engine::LogCapture log;
        (m.*op)();
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    }
    EXPECT_TRUE(app().platform().opened_urls().empty());
}

TEST_F(MenuControllerTest, TheExitPanelQuitsOnYesAndGoesBackOnNo) {
    load_claimed_menu();
    // Quit only opens the exit panel. The request to close the game is made by Yes, and No returns
    // to the main panel without one.
    click(kMainPanel + "/Quit");
    click(kCanvas + "/ExitPanel/No");
    EXPECT_TRUE(active(kMainPanel));
    EXPECT_FALSE(app().quit_requested());
    click(kMainPanel + "/Quit");
    click(kCanvas + "/ExitPanel/Yes");
    EXPECT_TRUE(app().quit_requested());
}

TEST_F(MenuControllerTest, TheMenusOwnInterstitialComesTwoSecondsAfterThePressAndClosesItsOverlay) {
    launch_with_ads();
    click(kClaimPanel + "/Claim");
    click(kMainPanel + "/Settings");
    // Leaving the settings shows the main panel at once with the ad overlay on top, so both are
    // active during the wait.
    click(kCanvas + "/SettingsPanel/Back");
    EXPECT_TRUE(active(kNewAdPanel));
    EXPECT_TRUE(active(kMainPanel));
    run(1.9);
    EXPECT_TRUE(active(kNewAdPanel));
    ASSERT_TRUE(run_until([&] { return !active(kNewAdPanel); }, 1));
    // The extra time would bring out a second interstitial if one press had queued two.
    run(3);
    EXPECT_EQ(adnet::AdNetwork::instance().shows(adnet::AdFormat::Interstitial), 1);
}

TEST_F(MenuControllerTest, ButtonsClickOnlyWhileTheSoundSwitchIsOn) {
    load_claimed_menu();
    auto* click_source = component<engine::AudioSource>("/Sound/Click");
    ASSERT_NE(click_source, nullptr);
    const int32_t before = click_source->play_count();
    click(kMainPanel + "/Settings");
    EXPECT_EQ(click_source->play_count(), before + 1);
    click(kCanvas + "/SettingsPanel/SoundSwitch");  // clicks, then switches off
    EXPECT_FALSE(SoundController::isSound);
    // The switch's own click still sounds before the sound goes off, so the count is taken after
    // it. Only a play from the next call could raise it.
    const int32_t off = click_source->play_count();
    menu().PlayclickSound();
    EXPECT_EQ(click_source->play_count(), off);
}

TEST_F(MenuControllerTest, AMenuWithNothingSetReportsEachMissingObjectOnceAndNeverCrashes) {
    engine::GameObject* o = world().create_object("Bare Menu");
    auto* bare = o->add_component<MenuController>();
    engine::LogCapture log;
    frame();
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "players"));
    // The ops come from the class's registration, so a new one is tried here without a change to
    // the test. Those that take a number get 1, the others an empty argument.
    for (const engine::OpInfo& op : engine::class_of<MenuController>().ops()) {
        if (op.name == "Exit") continue;
        const engine::OpArg arg =
            op.arg == engine::ArgKind::Int ? engine::OpArg{int32_t{1}} : engine::OpArg{};
        op.invoke(bare, arg);
    }
    run(3);
    // This is the total after each op has run once. The repeats below go on past the 3.3-second
    // wait and must add nothing to it.
    const int errors = log.count(engine::LogLevel::Error);
    bare->LoadMenu();
    bare->Load_mode();
    run(3.5);
    EXPECT_EQ(log.count(engine::LogLevel::Error), errors) << "each missing field is told once";
    const auto texts = log.texts(engine::LogLevel::Error);
    // The colon and space before the name stop a field from matching the end of a longer one, so
    // ": mode1 is not set" counts for mode1 alone.
    const auto told = [&](const char* field) {
        return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(std::string(": ") + field + " is not set") != std::string::npos;
        });
    };
    for (const char* field : {"MainMenuPanel", "ModePanel", "Adpanel", "nextbtn", "mode1", "vfxs"})
        EXPECT_EQ(told(field), 1) << field;
}

}  // namespace menu_controller_test
