// One frame of each shipped scene, run headless as the game runs it: the
// scene is loaded through the content (timed apart, as build_ms), its
// components have started, then each benchmark iteration is one frame at
// 1/60 s; us_per_frame is the wall time of a frame and cpu_us_per_frame the
// game thread's CPU (the ad network answers on the service thread, as in
// the game).
// - BM_ShellScene: the splash, the loading screen and the main menu.
// - BM_LevelScene: the five city levels of "Driving" (the stored level set
//   before the load), the quick-play "City", the free-roam "Free" and the
//   ten challenges of "Parking", with the car the manager placed at the start
//   driving straight at full throttle, held to 30 km/h in the towns so it
//   stays on the street for the 600 frames, and to parking pace in the car
//   park (see bench_levels.h). It fails when the scene is left or the car
//   put away while timed; end_kmh shows a car that got stuck.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_clock.h"
#include "bench/bench_game.h"
#include "bench/bench_levels.h"
#include "engine/app/application.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

constexpr double kSceneFrame = 1.0 / 60;
constexpr int kSceneFrames = 600;

// Loads the scene (timed as build_ms) and runs the two frames in which its
// components start; false, with the error set, when it did not come.
bool start_scene(benchmark::State& state, engine::Application& app, const std::string& scene) {
    const bench::Clock::time_point build = bench::Clock::now();
    app.world().scenes().load_scene(scene);
    app.tick(kSceneFrame);
    app.tick(kSceneFrame);
    state.counters["build_ms"] = bench::micros_since(build) / 1000;
    if (app.world().active_scene().name() == scene) return true;
    state.SkipWithError("the scene did not load");
    return false;
}

// One frame an iteration; false, with the error set, when the scene was left.
bool time_frames(benchmark::State& state, engine::Application& app, const std::string& scene) {
    const double cpu = bench::thread_cpu_micros();
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) app.tick(kSceneFrame);
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = bench::micros_since(start) / frames;
    state.counters["cpu_us_per_frame"] = (bench::thread_cpu_micros() - cpu) / frames;
    if (app.world().active_scene().name() == scene) return true;
    state.SkipWithError("the scene was left while it was timed");
    return false;
}

void BM_ShellScene(benchmark::State& state, const std::string& scene) {
    bench::BenchGame game;
    if (start_scene(state, game.app, scene)) time_frames(state, game.app, scene);
}
BENCHMARK_CAPTURE(BM_ShellScene, Splash, std::string("Splash"))->Iterations(kSceneFrames);
BENCHMARK_CAPTURE(BM_ShellScene, Loading, std::string("Loading"))->Iterations(kSceneFrames);
BENCHMARK_CAPTURE(BM_ShellScene, MainMenu, std::string("MainMenu"))->Iterations(kSceneFrames);

void BM_LevelScene(benchmark::State& state, const bench::LevelScene& level) {
    bench::BenchGame game;
    engine::Application& app = game.app;
    bench::choose_level(app, level);
    if (!start_scene(state, app, level.scene)) return;
    app.run_for(level.lead_in);
    const vehicle::VehicleController* car = bench::drive_active_car(level);
    if (!car) return state.SkipWithError("no car is active");
    if (!time_frames(state, app, level.scene)) return;
    if (vehicle::VehicleController::active_player() != car)
        return state.SkipWithError("the car was put away while it was timed");
    // How fast it went at the end, so a car stuck at the start shows.
    state.counters["end_kmh"] = car->speed();
}

[[maybe_unused]] const bool level_scenes_registered = [] {
    for (const bench::LevelScene& level : bench::level_scenes())
        benchmark::RegisterBenchmark(("BM_LevelScene/" + level.label).c_str(), BM_LevelScene, level)
            ->Iterations(kSceneFrames);
    return true;
}();

}  // namespace
