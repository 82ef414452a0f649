// The autopilot takes each driving school lesson from its cut-scene to its
// parking zone, keeping the lesson's rule all the way: the signs it is shown
// are only ever the rule-followed one, and the speed warning never comes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/autopilot_start.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/support/game_scene.h"

namespace {

struct Lesson {
    int index;
    const char* rule;
    // Rule-followed signs the lesson shows on the way at least.
    int followed;
    // Game seconds, cut-scene included, within which the car is parked.
    double bound;
    // The car is never this fast (km/h; 0: no limit).
    float limit = 0;
};

void PrintTo(const Lesson& lesson, std::ostream* out) {
    *out << lesson.rule;
}

constexpr const char* kFollowed = "/Canvas/HUD/RuleFollow";
constexpr const char* kNotFollowed = "/Canvas/HUD/RuleNotFollow";
constexpr const char* kSpeedWarning = "/Canvas/HUD/SpeedLimit";

class AutopilotSchool : public gametest::GameScene, public ::testing::WithParamInterface<Lesson> {};

TEST_P(AutopilotSchool, KeepsTheRuleToTheParkingZone) {
    const Lesson lesson = GetParam();
    const std::string n = std::to_string(lesson.index);
    prefs().set_int("CurrentLevelDrivingSchholMode", lesson.index);
    prefs().set_int("UnlockLevel_Driving_School_Mode", lesson.index);
    ASSERT_EQ(run_script("set PlayerSelectionController::currentPlayer " + n + "\n"),
              cargame::QaConsole::kPassed)
        << console_output();
    load("Driving School");
    cargame::start_autopilot(world());

    const std::string parked = "/Levels/Level" + n + "/Bay/Park/Success";
    int followed = 0;
    bool was_followed = false;
    bool broken = false;
    bool warned = false;
    float fastest = 0;
    const double start = game_time();
    const bool done = run_until(
        [&] {
            const bool now_followed = active(kFollowed);
            if (now_followed && !was_followed) ++followed;
            was_followed = now_followed;
            broken = broken || active(kNotFollowed);
            warned = warned || active(kSpeedWarning);
            if (const auto* car = vehicle::VehicleController::active_player())
                fastest = std::max(fastest, car->speed());
            return active(parked);
        },
        lesson.bound);
    const double seconds = game_time() - start;
    ASSERT_TRUE(done) << lesson.rule << ": not parked within " << lesson.bound << " s; "
                      << errors();
    std::cout << "lesson " << lesson.index << " (" << lesson.rule << ") parked after " << seconds
              << " s of game time, " << followed << " rule-followed signs, at most " << fastest
              << " km/h\n";
    EXPECT_FALSE(broken) << lesson.rule;
    EXPECT_FALSE(warned) << lesson.rule;
    EXPECT_GE(followed, lesson.followed) << lesson.rule;
    if (lesson.limit > 0) {
        EXPECT_LT(fastest, lesson.limit) << lesson.rule;
    }
}

// Lesson 2 judges every zone it enters: its checkpoints show the sign too.
INSTANTIATE_TEST_SUITE_P(
    Lessons, AutopilotSchool,
    ::testing::Values(Lesson{0, "indicators", 2, 80}, Lesson{1, "traffic light", 1, 80},
                      Lesson{2, "double line", 1, 70}, Lesson{3, "speed limit", 0, 80, 30},
                      Lesson{4, "stop sign", 1, 70}),
    [](const auto& info) { return "Lesson" + std::to_string(info.param.index); });

}  // namespace
