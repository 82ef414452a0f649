/*
 * Ticks a World by chosen real frame lengths and checks the clocks and fixed steps that come out.
 * A frame's real time is capped, multiplied by the time scale and added to game time, which in
 * turn pays for fixed steps of 0.02 s. The clocks are read through static calls on engine::Time,
 * so the table tests make a new World for each case, set the scale after that and only then tick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

using CoreTime = CoreTest;

TEST_F(CoreTime, DeltaTimeIsTheCappedFrameTimesTheScale) {
    struct Case {
        double real_dt;
        float scale;
        float delta;
    };
    // The cap of 0.1 s comes before the scale: 0.25 s at scale 0.5 gives 0.1 * 0.5 = 0.05, where
    // scaling first would give 0.125, capped to 0.1. Unscaled time is not capped, so two such
    // frames add 0.5 s to it but 0.1 s to game time.
    const Case cases[] = {{kFrame, 1, 1.0f / 60}, {0.25, 1, 0.1f},        {0.25, 0.5f, 0.05f},
                          {kFrame, 0, 0},         {kFrame, 2, 2.0f / 60}, {0.1, 1, 0.1f}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.real_dt << " s at scale " << tc.scale);
        engine::World w;
        engine::Time::set_time_scale(tc.scale);
        w.tick(tc.real_dt);
        w.tick(tc.real_dt);
        EXPECT_FLOAT_EQ(engine::Time::delta_time(), tc.delta);
        EXPECT_FLOAT_EQ(engine::Time::unscaled_delta_time(), static_cast<float>(tc.real_dt));
        EXPECT_NEAR(engine::Time::time(), 2.0 * tc.delta, 1e-6);
        EXPECT_NEAR(engine::Time::unscaled_time(), 2.0 * tc.real_dt, 1e-9);
        EXPECT_EQ(engine::Time::frame_count(), 2);
    }
}

TEST_F(CoreTime, NegativeOrNonFiniteScaleIsRefusedWithAWarning) {
    // Starting from a scale other than 1 shows that a refused value keeps the scale in force
    // instead of putting it back to 1.
    engine::Time::set_time_scale(0.5f);
    for (float bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        engine::LogCapture capture;
        engine::Time::set_time_scale(bad);
        EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "refused"));
        EXPECT_EQ(engine::Time::time_scale(), 0.5f);
    }
}

TEST_F(CoreTime, ScaleAboveTheFastestIsBroughtDownWithAWarning) {
    engine::LogCapture capture;
    engine::Time::set_time_scale(1e6f);
    EXPECT_EQ(engine::Time::time_scale(), engine::kMaxTimeScale);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1);
    // The limit itself is a legal scale, so the count stays at the one warning from before.
    engine::Time::set_time_scale(engine::kMaxTimeScale);
    EXPECT_EQ(capture.count(engine::LogLevel::Warning), 1);
}

TEST_F(CoreTime, FixedStepsComeEveryFiftiethOfAGameSecond) {
    struct Case {
        float scale;
        int frames;
        int steps;
    };
    // Steps are frames / 60 * scale * 50: 120 frames at 0.5 make one game second, hence 50. The
    // counts are exact, so rounding over 600 frames must not lose or add a step.
    const Case cases[] = {{1, 60, 50}, {1, 600, 500}, {0.5f, 120, 50}, {0, 300, 0}, {2, 30, 50}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.frames << " frames at scale " << tc.scale);
        engine::World w;
        Recorder* r = w.create_object("R")->add_component<Recorder>();
        float step_delta = 0;
        // Inside a fixed step delta_time() is the step's length, 0.02 at every scale tested; once
        // tick() returns it is the frame's scaled time again.
        r->on["fixed_update"] = [&](Recorder&) { step_delta = engine::Time::delta_time(); };
        int hook_runs = 0;
        w.add_fixed_step_hook([&] { ++hook_runs; });
        engine::Time::set_time_scale(tc.scale);
        for (int i = 0; i < tc.frames; ++i) w.tick(kFrame);
        EXPECT_EQ(r->fixed_updates, tc.steps);
        EXPECT_EQ(hook_runs, tc.steps);
        if (tc.steps > 0) {
            EXPECT_FLOAT_EQ(step_delta, 0.02f);
        }
        EXPECT_FLOAT_EQ(engine::Time::delta_time(), static_cast<float>(kFrame) * tc.scale);
    }
}

// A long stall at a large time scale must not make the next frames ever
// longer: each frame runs at most the cap of steps and the backlog is dropped.
TEST_F(CoreTime, AFrameRunsAtMostTheCapOfFixedSteps) {
    struct Case {
        float scale;
        double real_dt;
        int steps_per_frame;
    };
    // At scale 1 a frame of 0.1 s holds 0.1 / 0.02 = 5 steps. At scale 2 it holds 10, and the cap
    // on steps decides instead. The 10 s frame first shrinks to 0.1 s like any long frame.
    const Case cases[] = {{1, 0.1, 5},
                          {2, 0.1, engine::kMaxFixedStepsPerFrame},
                          {engine::kMaxTimeScale, 0.1, engine::kMaxFixedStepsPerFrame},
                          {engine::kMaxTimeScale, 10, engine::kMaxFixedStepsPerFrame}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.real_dt << " s frames at scale " << tc.scale);
        engine::World w;
        Recorder* r = w.create_object("R")->add_component<Recorder>();
        engine::Time::set_time_scale(tc.scale);
        for (int frame = 1; frame <= 3; ++frame) {
            w.tick(tc.real_dt);
            EXPECT_EQ(r->fixed_updates, frame * tc.steps_per_frame);
        }
        // Game time still runs at the scale; only the physics falls behind.
        EXPECT_NEAR(engine::Time::time(), 3 * std::min(tc.real_dt, 0.1) * tc.scale, 1e-3);
        engine::Time::set_time_scale(1);
        const int before = r->fixed_updates;
        w.tick(0.02);
        // A frame of 0.02 s at scale 1 pays for one step; the second allows for a part of a step
        // still left over.
        EXPECT_LE(r->fixed_updates - before, 2) << "the dropped backlog came back";
    }
}

// Frames of 1/60 s run a step of 1/50 s in five of every six: after a scene
// load the steps fall on the same frames as from launch, whatever part of a
// step the scene before left over.
TEST_F(CoreTime, ALoadedSceneStepsOnTheFramesItWouldFromLaunch) {
    auto steps_per_frame = [](engine::World& w) {
        int steps = 0;
        const int hook = w.add_fixed_step_hook([&] { ++steps; });
        std::vector<int> per_frame;
        for (int i = 0; i < 12; ++i) {
            steps = 0;
            w.tick(kFrame);
            per_frame.push_back(steps);
        }
        // The hook refers to the local step counter, so it has to go before the lambda returns.
        w.remove_fixed_step_hook(hook);
        return per_frame;
    };
    engine::World launched;
    const std::vector<int> from_launch = steps_per_frame(launched);
    // In units of 1/300 s a frame is 5 and a step is 6, so n frames leave 5n mod 6 over: 5, 4, 3,
    // 2, 1 for one to five frames and 5 again for seven. Six would leave nothing and could not
    // tell a cleared remainder from a kept one.
    for (int frames_before : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(testing::Message() << frames_before << " frames of the scene before");
        engine::World w;
        for (int i = 0; i < frames_before; ++i) w.tick(kFrame);
        w.activate_scene(std::make_unique<engine::Scene>("Next"));
        EXPECT_EQ(steps_per_frame(w), from_launch);
    }
}

}  // namespace
}  // namespace coretest
