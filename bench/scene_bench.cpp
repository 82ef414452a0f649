// One frame of each shipped shell scene, run headless as the game runs it:
// the scene is loaded through the content (timed apart, as build_ms), its
// components have started, then each benchmark iteration is one frame at
// 1/60 s. The ad network answers on the service thread as in the game.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_clock.h"
#include "bench/bench_game.h"
#include "engine/app/application.h"

namespace {

constexpr double kSceneFrame = 1.0 / 60;

void BM_ShellScene(benchmark::State& state, const std::string& scene) {
    bench::BenchGame game;
    engine::Application& app = game.app;
    const bench::Clock::time_point build = bench::Clock::now();
    app.world().scenes().load_scene(scene);
    app.tick(kSceneFrame);
    app.tick(kSceneFrame);
    state.counters["build_ms"] = bench::micros_since(build) / 1000;
    if (app.world().active_scene().name() != scene) {
        state.SkipWithError("the scene did not load");
        return;
    }
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) app.tick(kSceneFrame);
    if (app.world().active_scene().name() != scene)
        return state.SkipWithError("the scene was left while it was timed");
    state.counters["us_per_frame"] =
        bench::micros_since(start) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_ShellScene, Splash, std::string("Splash"))->Iterations(600);
BENCHMARK_CAPTURE(BM_ShellScene, Loading, std::string("Loading"))->Iterations(600);
BENCHMARK_CAPTURE(BM_ShellScene, MainMenu, std::string("MainMenu"))->Iterations(600);

}  // namespace
