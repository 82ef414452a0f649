// A whole level simulated headless, as a multiple of real time: each of
// the five levels of "Driving", the five lessons of "Driving School" and the
// ten challenges of "Parking" played from its load to its completion by its
// committed console drive (tests/scenarios/driving_levelN_drive.qa,
// school_lessonN_keep.qa and parking_challengeN_drive.qa: the cut-scene, then
// `drive` from the start through every checkpoint into the parking bay,
// then 11 s for the completion to show), run through the QA console on the
// bench's game, unbooted as `cargame --script` has it. One iteration is the
// whole script; the figures are the mean of the runs: the game seconds
// simulated (frames times the frame step), the wall seconds and
// x_real_time, game over wall. Two frame steps: the default 1/60 s, and
// 1/50 s, one physics step of 0.02 s a frame. A script that does not pass is
// an error, its output printed on stderr. BM_AutopilotRun is the same for the
// autopilot's own drive of each of the twenty levels, to the car parked, at
// 1/60 s: its game seconds are the level's time, planning included in the
// wall seconds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "app/console_commands.h"
#include "app/qa_console.h"
#include "app/qa_log.h"
#include "bench/bench_clock.h"
#include "bench/bench_game.h"
#include "engine/app/application.h"
#include "game/shell/GameModes.h"

namespace {

struct Drive {
    const char* label;   // Driving, School or Parking
    const char* script;  // the committed drive of level N: <script><N><ending>
    const char* ending;
    int levels;
};
constexpr Drive kDrives[] = {{"Driving", "driving_level", "_drive.qa", 5},
                             {"School", "school_lesson", "_keep.qa", 5},
                             {"Parking", "parking_challenge", "_drive.qa", 10}};
// The autopilot's drives: the mode's own facts (scene, level keys, level
// count) and where a parked car shows under the level's root.
struct Pilot {
    const char* label;
    const ModeFacts& facts;
    const char* parked;
};
constexpr Pilot kPilots[] = {{"Driving", GameModes::City, "/Bay/Park/Success"},
                             {"School", GameModes::School, "/Bay/Park/Success"},
                             {"Parking", GameModes::Parking, "/Park/Success"}};
// Whole drives a figure averages; each script sets the prefs it checks, so
// the runs can follow one another in one game.
constexpr int kRuns = 3;

std::filesystem::path drive_script(const Drive& drive, int level) {
    return std::filesystem::path(CARGAME_BENCH_SOURCE_DIR) / "tests" / "scenarios" /
           (drive.script + std::to_string(level) + drive.ending);
}

// Times `run_once` (one whole drive through the console) over the state's
// iterations and reports the game and wall seconds of one.
void time_drives(benchmark::State& state, double frame_step,
                 const std::function<int(cargame::QaConsole&)>& run_once) {
    bench::BenchGame game(bench::BenchGame::Start::ContentOnly);
    engine::Application& app = game.app;
    // The console's output is kept, to be shown only when the drive fails.
    std::ostringstream output;
    cargame::QaLog log(output);
    cargame::QaConsole console(app, log);
    cargame::install_console_commands(console);
    app.set_frame_step(frame_step);
    int64_t frames = 0;
    double wall_micros = 0;
    int exit_code = cargame::QaConsole::kPassed;
    for (auto _ : state) {
        const int64_t first = app.world().time_state().frame_count;
        const bench::Clock::time_point start = bench::Clock::now();
        exit_code = run_once(console);
        wall_micros += bench::micros_since(start);
        frames += app.world().time_state().frame_count - first;
        if (exit_code != cargame::QaConsole::kPassed) break;
    }
    if (exit_code != cargame::QaConsole::kPassed) {
        std::cerr << output.str();
        return state.SkipWithError("the drive script did not pass (its output is above)");
    }
    const double runs = static_cast<double>(state.iterations());
    const double game_seconds = static_cast<double>(frames) * frame_step / runs;
    const double wall_seconds = wall_micros / 1e6 / runs;
    state.counters["game_s"] = game_seconds;
    state.counters["wall_s"] = wall_seconds;
    state.counters["x_real_time"] = game_seconds / wall_seconds;
}

void BM_LevelRun(benchmark::State& state, const Drive& drive, int level, double frame_step) {
    const std::filesystem::path script = drive_script(drive, level);
    time_drives(state, frame_step,
                [&script](cargame::QaConsole& console) { return console.run_file(script); });
}

// The autopilot's drive of a level: from the load (cut-scene included) until
// the car stands parked in the level's bay.
std::string autopilot_script(const Pilot& pilot, int level) {
    const std::string n = std::to_string(level);
    return "pref int " + std::string(pilot.facts.current_key) + " " + n + "\npref int " +
           pilot.facts.unlock_key + " " + n + "\nset PlayerSelectionController::currentPlayer " +
           std::to_string(level % 5) + "\nload " + pilot.facts.scene +
           "\nautopilot on\nuntil obj(/Levels/Level" + n + pilot.parked +
           ").active == true within 300\nautopilot off\n";
}

void BM_AutopilotRun(benchmark::State& state, const Pilot& pilot, int level) {
    const std::string script = autopilot_script(pilot, level);
    time_drives(state, 1.0 / 60,
                [&script](cargame::QaConsole& console) { return console.run(script); });
}

[[maybe_unused]] const bool level_runs_registered = [] {
    for (const Drive& drive : kDrives)
        for (int level = 0; level < drive.levels; ++level)
            for (int per_second : {60, 50})
                benchmark::RegisterBenchmark(
                    (std::string("BM_LevelRun/") + drive.label + std::to_string(level) +
                     "/step_1_" + std::to_string(per_second))
                        .c_str(),
                    BM_LevelRun, drive, level, 1.0 / per_second)
                    ->Iterations(kRuns)
                    ->Unit(benchmark::kMillisecond);
    for (const Pilot& pilot : kPilots)
        for (int level = 0; level < pilot.facts.level_count; ++level)
            benchmark::RegisterBenchmark(
                (std::string("BM_AutopilotRun/") + pilot.label + std::to_string(level)).c_str(),
                BM_AutopilotRun, pilot, level)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
