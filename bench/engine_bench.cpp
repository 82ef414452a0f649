// Frame cost of the engine core: behaviour updates (W1, with the behaviours
// added in code and by class), scheduled operations one a frame (W2 timers)
// and a burst of 100,000 (W2 burst), and the idle floor of an empty scene (W4)
// with the peak memory of the process. Each builds its scene untimed, then one
// benchmark iteration is one World::tick at the frame step.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "engine/core/behaviour.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

// Every heap allocation of the binary, so a benchmark can tell how many its
// frames made (an idle frame must make none).
std::atomic<uint64_t> g_allocations{0};

}  // namespace

// The library's operator delete frees with std::free, which matches this;
// the array and nothrow forms of new come through here as well. Kept out of
// line so the compiler pairs it with operator delete, not with malloc.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

namespace {

using bench::Clock;
using bench::micros_since;

constexpr double kFrameStep = 1.0 / 60;

// Runs one frame per benchmark iteration and reports the mean frame time and
// the allocations made per frame.
void run_frames(benchmark::State& state, engine::World& world) {
    const uint64_t allocations_before = g_allocations.load(std::memory_order_relaxed);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) world.tick(kFrameStep);
    const double elapsed_us = micros_since(start);
    const auto frames = static_cast<double>(state.iterations());
    const auto allocations =
        static_cast<double>(g_allocations.load(std::memory_order_relaxed) - allocations_before);
    state.counters["us_per_frame"] = elapsed_us / frames;
    state.counters["allocs_per_frame"] = allocations / frames;
}

void fail(benchmark::State& state, const std::string& why) {
    state.SkipWithError(why.c_str());
}

// W1: a behaviour whose update counts the frames it saw.
class UpdateCounter : public engine::Behaviour {
    ENGINE_COMPONENT(UpdateCounter, engine::Behaviour)
    int64_t updates = 0;
    void update() override { ++updates; }
};

// W2 timers: every frame it asks for its own Ring 2 s later and, when a Ring
// comes, checks that it came 2 s (within one frame) after its request.
// Requests fire in request order, so a ring of request times pairs them.
class TimerProbe : public engine::Behaviour {
    ENGINE_COMPONENT(TimerProbe, engine::Behaviour)
    static void describe(engine::TypeInfo<TimerProbe>& t) { t.op("Ring", &TimerProbe::Ring); }

    static constexpr double kDelay = 2.0;
    static constexpr size_t kRingSize = 512;  // well above the ~121 pending runs

    std::array<double, kRingSize> requested_at{};
    uint64_t requests = 0;
    uint64_t fired = 0;
    uint64_t off_time = 0;
    bool overflow = false;

    void update() override {
        if (requests - fired >= kRingSize) {
            overflow = true;
            return;
        }
        requested_at[requests++ % kRingSize] = engine::Time::time();
        schedule("Ring", kDelay);
    }
    void Ring() {
        if (fired == requests) {
            ++off_time;
            return;
        }
        const double late = engine::Time::time() - (requested_at[fired++ % kRingSize] + kDelay);
        if (late < -engine::kTimeEpsilon || late > kFrameStep + engine::kTimeEpsilon) ++off_time;
    }
    // True when the oldest run still pending is not yet due, i.e. nothing due was lost.
    bool nothing_overdue() const {
        if (fired == requests) return true;
        return requested_at[fired % kRingSize] + kDelay >
               engine::Time::time() + engine::kTimeEpsilon;
    }
};

// W2 burst: run i of the burst is due at base + 100 s * (i + 1) / 100000; they
// fire in that order, each within one frame of its due time.
class BurstProbe : public engine::Behaviour {
    ENGINE_COMPONENT(BurstProbe, engine::Behaviour)
    static void describe(engine::TypeInfo<BurstProbe>& t) { t.op("Ring", &BurstProbe::Ring); }

    static constexpr int kRuns = 100'000;
    static constexpr double kSpan = 100.0;

    double base = 0;
    int fired = 0;
    int off_time = 0;

    static double delay(int i) { return kSpan * (i + 1) / kRuns; }
    void Ring() {
        const double late = engine::Time::time() - (base + delay(fired++));
        if (late < -engine::kTimeEpsilon || late > kFrameStep + engine::kTimeEpsilon) ++off_time;
    }
};

// How W1 puts its behaviours on their objects: in code, or by class as the
// content loader does.
enum class AddBy { Code, Class };

UpdateCounter* add_counter(engine::GameObject& object, AddBy add_by) {
    if (add_by == AddBy::Code) return object.add_component<UpdateCounter>();
    return static_cast<UpdateCounter*>(object.add_component(engine::class_of<UpdateCounter>()));
}

void run_w1(benchmark::State& state, AddBy add_by) {
    constexpr int kRoots = 1'000;
    constexpr int kChildren = 3;
    engine::World world;
    const Clock::time_point build_start = Clock::now();
    auto scene = std::make_unique<engine::Scene>("W1");
    std::vector<UpdateCounter*> counters;
    counters.reserve(kRoots * kChildren);
    for (int r = 0; r < kRoots; ++r) {
        engine::GameObject* root = scene->create_object("Root" + std::to_string(r));
        for (int c = 0; c < kChildren; ++c)
            counters.push_back(
                add_counter(*scene->create_object("Child" + std::to_string(c), root), add_by));
    }
    world.activate_scene(std::move(scene));
    state.counters["build_ms"] = micros_since(build_start) / 1000;

    run_frames(state, world);

    const auto frames = static_cast<int64_t>(state.iterations());
    for (const UpdateCounter* c : counters)
        if (c->updates != frames)
            return fail(state, "W1: a behaviour ran " + std::to_string(c->updates) + " times in " +
                                   std::to_string(frames) + " frames");
}

void BM_W1_Update(benchmark::State& state) {
    run_w1(state, AddBy::Code);
}
BENCHMARK(BM_W1_Update)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

// The same scene with its behaviours added by class, as scenes read from
// content get them.
void BM_W1_UpdateByClass(benchmark::State& state) {
    run_w1(state, AddBy::Class);
}
BENCHMARK(BM_W1_UpdateByClass)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

void BM_W2_Timers(benchmark::State& state) {
    engine::World world;
    auto scene = std::make_unique<engine::Scene>("W2");
    auto* probe = scene->create_object("Timer")->add_component<TimerProbe>();
    world.activate_scene(std::move(scene));

    run_frames(state, world);
    state.counters["pending"] = static_cast<double>(world.scheduler().pending());

    if (probe->overflow) return fail(state, "W2 timers: more runs pending than expected");
    if (probe->off_time != 0)
        return fail(state, "W2 timers: " + std::to_string(probe->off_time) +
                               " runs fired off their 2 s mark");
    if (!probe->nothing_overdue()) return fail(state, "W2 timers: a run that was due never fired");
    if (probe->requests != static_cast<uint64_t>(state.iterations()))
        return fail(state, "W2 timers: the behaviour did not request once a frame");
}
BENCHMARK(BM_W2_Timers)->Iterations(100'000)->Unit(benchmark::kMicrosecond);

// 6,010 frames of 1/60 s cover the 100 s over which the burst falls due.
void BM_W2_Burst(benchmark::State& state) {
    engine::World world;
    auto scene = std::make_unique<engine::Scene>("W2 burst");
    auto* probe = scene->create_object("Burst")->add_component<BurstProbe>();
    world.activate_scene(std::move(scene));

    probe->base = world.time_state().time;
    const Clock::time_point schedule_start = Clock::now();
    for (int i = 0; i < BurstProbe::kRuns; ++i) probe->schedule("Ring", BurstProbe::delay(i));
    state.counters["us_per_request"] = micros_since(schedule_start) / BurstProbe::kRuns;
    if (world.scheduler().pending() != static_cast<size_t>(BurstProbe::kRuns))
        return fail(state, "W2 burst: not every run was scheduled");

    run_frames(state, world);

    if (probe->fired != BurstProbe::kRuns)
        return fail(state, "W2 burst: " + std::to_string(probe->fired) + " of " +
                               std::to_string(BurstProbe::kRuns) + " runs fired");
    if (probe->off_time != 0)
        return fail(state, "W2 burst: " + std::to_string(probe->off_time) +
                               " runs fired off their due time");
}
BENCHMARK(BM_W2_Burst)->Iterations(6'010)->Unit(benchmark::kMicrosecond);

// Peak resident memory of the whole process so far, in megabytes.
double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_W4_Empty(benchmark::State& state) {
    engine::World world;
    world.activate_scene(std::make_unique<engine::Scene>("W4"));

    run_frames(state, world);
    state.counters["peak_rss_mb"] = peak_rss_mb();

    if (state.counters["allocs_per_frame"] != 0.0)
        return fail(state, "W4: an idle frame allocated memory");
    if (world.time_state().frame_count != static_cast<int64_t>(state.iterations()))
        return fail(state, "W4: not every frame ran");
}
BENCHMARK(BM_W4_Empty)->Iterations(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
