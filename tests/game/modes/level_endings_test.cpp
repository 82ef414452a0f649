// How a level run ends and pauses, in each of the three level modes on its
// shipped scene at the fixed frame step: the first ending wins and the level
// pays at most once; leaving just after parking pays once and shows no panel;
// the pause freezes the world at the press, once; and the resume brings back
// only the controls the pause hid.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "tests/support/game_scene.h"

namespace {

struct Mode {
    const char* scene;
    const char* manager;
    const char* current_key;
    const char* unlock_key;
    const char* park_zone;  // of level 0
    // Seconds the car waits out of sight at the start (the lesson's cut-scene).
    double cut_scene;
    // The car fails by hitting obstacles; elsewhere only the scene's controls
    // call FailGame.
    bool fails_by_hits;
};

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << mode.scene;
}

const Mode kModes[] = {
    {"Driving", "Car_driving", PrefKeys::CurrentLevelDriving_car, PrefKeys::UnlockLevel_Driving_car,
     "/Levels/Level0/Bay/Park", 0, false},
    {"Driving School", "Driving_School_Manager", PrefKeys::CurrentLevelDrivingSchholMode,
     PrefKeys::UnlockLevel_Driving_School_Mode, "/Levels/Level0/Bay/Park", 10, false},
    {"Parking", "Parking_Manager", PrefKeys::CurrentLevelParkingMode,
     PrefKeys::UnlockLevelParkingMode, "/Levels/Level0/Park", 0, true},
};

constexpr const char* kCar = "/Cars/Car0";
constexpr const char* kControls = "/Canvas/Controls";
constexpr const char* kComplete = "/Canvas/Complete";
constexpr const char* kFail = "/Canvas/Fail";
constexpr const char* kPause = "/Canvas/Pause";
// From parking to the complete panel: the 6 s to CompleteGame and its 4 s ad break.
constexpr double kParkToPanel = 10.1;

class LevelEndings : public gametest::GameScene, public ::testing::WithParamInterface<Mode> {
  protected:
    // Level 0 of the mode with car 0, driven from its first moment on.
    void open() {
        const Mode& mode = GetParam();
        prefs().set_int(mode.current_key, 0);
        prefs().set_int(mode.unlock_key, 0);
        prefs().set_int(PrefKeys::UserMoney, 0);
        // Not a first run: the menu gives no coins of its own.
        prefs().set_int(PrefKeys::GamePlayFirstTime, 1);
        PlayerSelectionController::currentPlayer = 0;
        load(mode.scene);
        run(mode.cut_scene + 0.1);
        ASSERT_TRUE(active(kCar));
        ASSERT_TRUE(active(kControls));
    }

    engine::Component& manager() {
        const engine::ClassInfo* type = engine::TypeRegistry::instance().find(GetParam().manager);
        engine::Component* found = type ? obj("/Manager")->get_component(*type) : nullptr;
        EXPECT_NE(found, nullptr);
        return *found;
    }
    void call(const std::string& op) { call_op(manager(), op); }
    void console(const std::string& script) {
        ASSERT_EQ(run_script(script), cargame::QaConsole::kPassed) << console_output();
    }

    // The car stands in the bay: its zone armed, as the bay arms it, and entered.
    void park() {
        console("set obj(" + std::string(GetParam().park_zone) +
                ").component[BoxCollider].enabled true\nenter park\n");
    }
    // The mode's way to fail: the third obstacle hit, or the scene's control.
    void fail() {
        if (GetParam().fails_by_hits)
            console("hit Hurdle\nhit Hurdle\nhit Hurdle\n");
        else
            call("FailGame");
    }

    int32_t money() { return prefs().get_int(PrefKeys::UserMoney); }
    int32_t unlocked() { return prefs().get_int(GetParam().unlock_key); }
    int32_t fail_sounds() { return component<engine::AudioSource>("/Sound/Failed")->play_count(); }

    // The player's pause: the HUD button, then the 4 s to the panel.
    void pause() {
        ASSERT_TRUE(click("/Canvas/HUD/Pause"));
        run(4.1);
        ASSERT_TRUE(active(kPause));
    }
};

TEST_P(LevelEndings, AFailureFirstKeepsTheLevelFromCompleting) {
    ASSERT_NO_FATAL_FAILURE(open());
    fail();
    park();
    EXPECT_FALSE(active(GetParam().park_zone + std::string("/Success")));
    run(kParkToPanel);
    EXPECT_TRUE(active(kFail));
    EXPECT_FALSE(active(kComplete));
    EXPECT_EQ(fail_sounds(), 1);
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(unlocked(), 0);
    EXPECT_TRUE(active(kCar)) << "a failed car stays where it stopped";
}

TEST_P(LevelEndings, ParkingFirstKeepsTheLevelFromFailing) {
    ASSERT_NO_FATAL_FAILURE(open());
    park();
    run(1);
    fail();
    run(kParkToPanel);
    EXPECT_TRUE(active(kComplete));
    EXPECT_FALSE(active(kFail));
    EXPECT_EQ(fail_sounds(), 0);
    EXPECT_EQ(money(), 800);
    EXPECT_EQ(unlocked(), 1);
}

TEST_P(LevelEndings, ALevelPaysOnceHoweverOftenItIsCompleted) {
    ASSERT_NO_FATAL_FAILURE(open());
    park();
    park();
    run(6.1);
    EXPECT_EQ(money(), 800);
    call("CompleteGame");
    call("FailGame");
    run(4.1);
    EXPECT_EQ(money(), 800);
    EXPECT_EQ(unlocked(), 1);
    EXPECT_TRUE(active(kComplete));
    EXPECT_FALSE(active(kFail));
    const engine::GameObject* zone = obj(GetParam().park_zone);
    EXPECT_EQ(zone->get_component_in_children<engine::AudioSource>()->play_count(), 1)
        << "parked once";
}

TEST_P(LevelEndings, FailingAgainRunsNoSecondAdBreak) {
    ASSERT_NO_FATAL_FAILURE(open());
    fail();
    run(6.1);
    ASSERT_TRUE(active(kFail));
    if (GetParam().fails_by_hits)
        console("hit Hedge\nhit Hurdle\nhit Hedge\n");
    else
        call("FailGame");
    EXPECT_FALSE(active("/Canvas/AdLoading"));
    run(6.1);
    EXPECT_EQ(fail_sounds(), 1);
    EXPECT_FALSE(active("/Canvas/AdLoading"));
}

// The world stands still from the press: game time, the car and what was
// scheduled wait; a second press while pausing adds nothing (had it started
// a second break, its end would show the panel again after the resume).
TEST_P(LevelEndings, PauseFreezesTheWorldAtThePressAndOnce) {
    ASSERT_NO_FATAL_FAILURE(open());
    park();
    const double parked_at = game_time();
    ASSERT_TRUE(click("/Canvas/HUD/Pause"));
    EXPECT_EQ(engine::Time::time_scale(), 0);
    EXPECT_FALSE(active(kControls));
    EXPECT_TRUE(active("/Canvas/AdLoading"));
    run(1);
    call("PauseGame");
    run(3.1);
    EXPECT_TRUE(active(kPause));
    EXPECT_FALSE(active("/Canvas/AdLoading"));
    EXPECT_NEAR(game_time(), parked_at, 1e-9);
    ASSERT_TRUE(click("/Canvas/Pause/Back"));
    EXPECT_EQ(engine::Time::time_scale(), 1);
    run(1.5);
    EXPECT_FALSE(active(kPause));
    EXPECT_EQ(engine::Time::time_scale(), 1);
    // The completion still comes 6 s of play after parking.
    run(6 - 1.5 - 0.1);
    EXPECT_EQ(money(), 0);
    run(0.2);
    EXPECT_EQ(money(), 800);
}

TEST_P(LevelEndings, AResumeBringsTheControlsBackOnlyWhileTheLevelRuns) {
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(pause());
    ASSERT_TRUE(click("/Canvas/Pause/Back"));
    EXPECT_TRUE(active(kControls)) << "driving on";

    park();
    ASSERT_NO_FATAL_FAILURE(pause());
    ASSERT_TRUE(click("/Canvas/Pause/Back"));
    EXPECT_FALSE(active(kControls)) << "on the car frozen in its bay";
    run(kParkToPanel);
    EXPECT_TRUE(active(kComplete));
    EXPECT_FALSE(active(kControls));
}

TEST_P(LevelEndings, AResumeUnderTheFailPanelLeavesTheControlsAway) {
    ASSERT_NO_FATAL_FAILURE(open());
    fail();
    run(6.1);
    ASSERT_TRUE(active(kFail));
    call("PauseGame");
    run(4.1);
    ASSERT_TRUE(active(kPause));
    call("ResumeGame");
    EXPECT_FALSE(active(kControls));
    EXPECT_TRUE(active(kFail));
}

// Leaving in the 6 s between parking and the completion: the parked car has
// won, so the level pays (once) as the player leaves, and neither the
// completion's ad break nor its panel comes over the loading screen.
TEST_P(LevelEndings, LeavingJustAfterParkingPaysOnceAndShowsNoPanel) {
    for (const char* leave : {"Home", "Restart"}) {
        SCOPED_TRACE(leave);
        ASSERT_NO_FATAL_FAILURE(open());
        park();
        run(2);
        ASSERT_NO_FATAL_FAILURE(pause());
        ASSERT_TRUE(click(std::string(kPause) + "/" + leave));
        EXPECT_EQ(money(), 800);
        EXPECT_EQ(unlocked(), 1);
        const engine::Ref<engine::Component> level = &manager();
        bool panel_seen = false;
        const bool left = run_until(
            [&] {
                if (!level) return true;
                for (const char* panel : {kComplete, kFail})
                    panel_seen |= obj(panel)->active_self();
                return false;
            },
            8);
        EXPECT_TRUE(left);
        EXPECT_FALSE(panel_seen);
        EXPECT_EQ(money(), 800);
        EXPECT_EQ(unlocked(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EachLevelMode, LevelEndings, ::testing::ValuesIn(kModes));

// The driving school's cut-scene hides the controls; a pause during it does
// not bring them back, and the cut-scene's end, which waits through the
// pause, does.
class SchoolPause : public gametest::GameScene {};

TEST_F(SchoolPause, AResumeDuringTheCutSceneLeavesTheControlsToItsEnd) {
    prefs().set_int(PrefKeys::CurrentLevelDrivingSchholMode, 0);
    PlayerSelectionController::currentPlayer = 0;
    load("Driving School");
    run(2);
    ASSERT_FALSE(active(kControls));
    ASSERT_TRUE(click("/Canvas/HUD/Pause"));
    run(4.1);
    ASSERT_TRUE(click("/Canvas/Pause/Back"));
    EXPECT_FALSE(active(kControls));
    EXPECT_FALSE(active(kCar));
    run(10 - 2 - 0.1);
    EXPECT_FALSE(active(kControls));
    run(0.3);
    EXPECT_TRUE(active(kControls));
    EXPECT_TRUE(active(kCar));
}

}  // namespace
