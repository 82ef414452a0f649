// The autopilot with every car: each level of the city, each lesson of the
// driving school and each parking challenge, driven by each of the five cars
// from the level's load to its completion, without touching anything, without
// a rule-not-followed sign or the speed warning, and paid for; and every level
// again at 30 and at 120 frames a second. These runs are many: the tests carry
// the label "matrix", which `./dev test` runs in its sanitize build only.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "app/autopilot_start.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "game/modes/LevelManager.h"
#include "game/modes/Parking_Manager.h"
#include "game/shell/PlayerSelectionController.h"
#include "tests/support/autopilot_modes.h"
#include "tests/support/game_scene.h"

namespace {

// Every solid the car's body meets, by path.
class HitRecorder : public engine::Behaviour {
    ENGINE_COMPONENT(HitRecorder, engine::Behaviour)

  public:
    std::vector<std::string> hits;
    void on_collision_enter(const engine::Collision& c) override {
        hits.push_back(c.game_object ? c.game_object->path() : "an object without a path");
    }
};

using Mode = gametest::AutopilotMode;
using gametest::kUntilPaid;

constexpr Mode kModes[] = {gametest::kCityMode, gametest::kSchoolMode, gametest::kParkingMode};
constexpr int kCars = 5;

constexpr const char* kNotFollowed = "/Canvas/HUD/RuleNotFollow";
constexpr const char* kSpeedWarning = "/Canvas/HUD/SpeedLimit";

// A mode and a car at 60 frames a second, or a mode at another frame step
// and the car its first level is driven by.
struct Drives {
    const Mode* mode;
    int car = 0;
    int frames_a_second = 60;
};

void PrintTo(const Drives& drives, std::ostream* out) {
    *out << drives.mode->label << (drives.frames_a_second == 60 ? " with car " : " from car ")
         << drives.car << " at " << drives.frames_a_second << " frames a second";
}

class AutopilotCars : public gametest::GameScene, public ::testing::WithParamInterface<Drives> {
  protected:
    // One level with one car at one frame step, from the load to the pay.
    void drive(const Mode& mode, int level, int car, int frames_a_second) {
        const std::string what = std::string(mode.facts.scene) + " level " + std::to_string(level) +
                                 " with car " + std::to_string(car) + " at " +
                                 std::to_string(frames_a_second) + " frames a second";
        app().set_frame_step(1.0 / frames_a_second);
        prefs().set_int(mode.facts.current_key, level);
        prefs().set_int(mode.facts.unlock_key, level);
        prefs().set_int("UserMoney", 0);
        PlayerSelectionController::currentPlayer = car;
        load(mode.facts.scene);
        engine::GameObject* body = obj("/Cars/Car" + std::to_string(car));
        ASSERT_NE(body, nullptr) << what;
        const auto* hits = body->add_component<HitRecorder>();
        cargame::start_autopilot(world());
        const std::string parked = "/Levels/Level" + std::to_string(level) + mode.parked;
        bool broken = false;
        bool warned = false;
        const double start = game_time();
        const bool done = run_until(
            [&] {
                broken = broken || (obj(kNotFollowed) && active(kNotFollowed));
                warned = warned || (obj(kSpeedWarning) && active(kSpeedWarning));
                return active(parked);
            },
            mode.bound);
        std::cout << what << ": " << (done ? "parked" : "not parked") << " after "
                  << game_time() - start << " s of game time\n";
        EXPECT_TRUE(done) << what << ": not parked within " << mode.bound << " s; " << errors();
        for (const std::string& hit : hits->hits) ADD_FAILURE() << what << " touched " << hit;
        if (const Parking_Manager* parking = Parking_Manager::instance()) {
            EXPECT_EQ(parking->collisionCount, 1) << what;
        }
        EXPECT_FALSE(broken) << what << " was shown the rule not followed";
        EXPECT_FALSE(warned) << what << " was warned for its speed";
        if (done) {
            run(kUntilPaid);
            EXPECT_EQ(prefs().get_int("UserMoney"), LevelManager::kLevelPay)
                << what << " was not paid";
        }
        cargame::stop_autopilot(world());
    }
};

class AutopilotEveryCar : public AutopilotCars {};

TEST_P(AutopilotEveryCar, CompletesEveryLevelOfTheMode) {
    const Drives drives = GetParam();
    for (int level = 0; level < drives.mode->facts.level_count; ++level)
        drive(*drives.mode, level, drives.car, drives.frames_a_second);
}

std::vector<Drives> every_car() {
    std::vector<Drives> all;
    for (const Mode& mode : kModes)
        for (int car = 0; car < kCars; ++car) all.push_back({&mode, car});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cars, AutopilotEveryCar, ::testing::ValuesIn(every_car()),
                         [](const auto& info) {
                             return std::string(info.param.mode->label) + "Car" +
                                    std::to_string(info.param.car);
                         });

// At another frame step each level is driven by a car of its own, one more
// along the five from level to level.
class AutopilotFrameStep : public AutopilotCars {};

TEST_P(AutopilotFrameStep, CompletesEveryLevelOfTheMode) {
    const Drives drives = GetParam();
    for (int level = 0; level < drives.mode->facts.level_count; ++level)
        drive(*drives.mode, level, (level + drives.car) % kCars, drives.frames_a_second);
}

std::vector<Drives> other_frame_steps() {
    std::vector<Drives> all;
    for (const Mode& mode : kModes) {
        all.push_back({&mode, 1, 30});
        all.push_back({&mode, 3, 120});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Steps, AutopilotFrameStep, ::testing::ValuesIn(other_frame_steps()),
                         [](const auto& info) {
                             return std::string(info.param.mode->label) + "At" +
                                    std::to_string(info.param.frames_a_second);
                         });

}  // namespace
