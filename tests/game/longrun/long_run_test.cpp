// A level plays the same late in a long run as from a fresh start: after
// other levels in the same game, the autopilot parks the car in the same
// frame, with every body where it was, as when the level is the first one
// played. The physics steps (1/50 s) are no whole number of frames (1/60 s),
// and the physics world outlives each level: what one level leaves over must
// not shift the next one's steps nor change the order of its contacts.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot_start.h"
#include "app/state_hash.h"
#include "game/shell/PlayerSelectionController.h"
#include "tests/support/autopilot_modes.h"
#include "tests/support/game_scene.h"

namespace {

using Mode = gametest::AutopilotMode;
using gametest::kCityMode;
using gametest::kParkingMode;
using gametest::kSchoolMode;
using gametest::kUntilPaid;

struct Play {
    const Mode* mode;
    int level;
    int car;
};

std::string label(const Play& p) {
    return std::string(p.mode->facts.scene) + " level " + std::to_string(p.level) + " with car " +
           std::to_string(p.car);
}

// The frame the car parked in, counted from the load, and the world's hash
// then. The save store is left out of the hash: the levels played before
// leave their own records in it.
struct Outcome {
    int frames = -1;
    uint64_t bodies = 0;
};

struct LongRun {
    Play late;
    std::vector<Play> before;
};

void PrintTo(const LongRun& run, std::ostream* out) {
    *out << label(run.late) << " after " << run.before.size() << " other levels";
}

class LongRunTest : public gametest::GameScene, public ::testing::WithParamInterface<LongRun> {
  protected:
    // One level from its load to its pay, driven by the autopilot.
    Outcome play(const Play& p) {
        prefs().set_int(p.mode->facts.current_key, p.level);
        prefs().set_int(p.mode->facts.unlock_key, p.level);
        PlayerSelectionController::currentPlayer = p.car;
        load(p.mode->facts.scene);
        cargame::start_autopilot(world());
        const std::string parked = "/Levels/Level" + std::to_string(p.level) + p.mode->parked;
        Outcome outcome;
        int frames = 0;
        const bool done = run_until(
            [&] {
                ++frames;
                return active(parked);
            },
            p.mode->bound);
        EXPECT_TRUE(done) << label(p) << " was not parked; " << errors();
        if (done) outcome.frames = frames;
        outcome.bodies = cargame::StateHash::of(world(), {});
        cargame::stop_autopilot(world());
        run(kUntilPaid);
        return outcome;
    }
};

TEST_P(LongRunTest, PlaysAsFromAFreshStart) {
    const LongRun& run = GetParam();
    const Outcome fresh = play(run.late);
    relaunch();
    for (const Play& p : run.before) play(p);
    const Outcome late = play(run.late);
    EXPECT_EQ(late.frames, fresh.frames) << label(run.late) << ": frames to park";
    EXPECT_EQ(cargame::StateHash::hex(late.bodies), cargame::StateHash::hex(fresh.bodies))
        << label(run.late) << ": where the bodies are once parked";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LongRunTest,
    ::testing::Values(LongRun{{&kParkingMode, 7, 2},
                              {{&kCityMode, 0, 0}, {&kParkingMode, 1, 1}, {&kSchoolMode, 2, 4}}},
                      LongRun{
                          {&kSchoolMode, 3, 3},
                          {{&kParkingMode, 2, 2}, {&kSchoolMode, 0, 0}, {&kParkingMode, 4, 1}}}),
    [](const auto& info) {
        const Play& late = info.param.late;
        return std::string(late.mode->label) + "Level" + std::to_string(late.level);
    });

}  // namespace
