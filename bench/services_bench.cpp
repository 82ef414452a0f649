// Cost of the services' thread to the frame loop: a frame in which a network
// answer is due (the worker wakes, runs it, the frame waits, the main thread
// runs the handed-over handler), and a full banner round trip (request,
// answer a latency later, the loaded handler on the main thread) through the
// simulated ad network.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_clock.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/service_thread.h"
#include "engine/core/world.h"
#include "packages/adnet/ad_network.h"
#include "packages/adnet/banner_view.h"

namespace {

constexpr double kServiceFrame = 1.0 / 60;

// Each frame one answer is due: posted on the service thread, handed to the main thread.
void BM_ServiceAnswerFrame(benchmark::State& state) {
    engine::ServiceThread::instance().reset();
    engine::World world;
    int handled = 0;
    const bench::Clock::time_point start = bench::Clock::now();
    for (auto _ : state) {
        engine::ServiceThread::instance().post_after(
            0, [&handled] { engine::MainThreadQueue::instance().post([&handled] { ++handled; }); });
        world.tick(kServiceFrame);
    }
    const double elapsed = bench::micros_since(start);
    state.counters["us_per_frame"] = elapsed / static_cast<double>(state.iterations());
    // The last answer lands at the next frame's drain.
    world.tick(kServiceFrame);
    if (handled != static_cast<int>(state.iterations())) state.SkipWithError("an answer was lost");
    engine::ServiceThread::instance().reset();
}
BENCHMARK(BM_ServiceAnswerFrame)->Iterations(20000);

// 100 banners requested at once, answered 0.5 s later, each loaded handler on the main thread.
void BM_BannerRoundTrip(benchmark::State& state) {
    constexpr int kBanners = 100;
    adnet::AdNetwork::instance().reset();
    for (auto _ : state) {
        engine::ServiceThread::instance().reset();
        engine::World world;
        int loaded = 0;
        std::vector<std::shared_ptr<adnet::BannerView>> views;
        for (int i = 0; i < kBanners; ++i) {
            auto view = adnet::BannerView::create("unit/bench", adnet::AdSize::banner(),
                                                  adnet::AdPosition::Bottom);
            view->on_loaded(
                [&loaded] { engine::MainThreadQueue::instance().post([&loaded] { ++loaded; }); });
            view->load_ad({});
            views.push_back(std::move(view));
        }
        while (loaded < kBanners) world.tick(kServiceFrame);
        benchmark::DoNotOptimize(loaded);
    }
    adnet::AdNetwork::instance().reset();
}
BENCHMARK(BM_BannerRoundTrip)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
