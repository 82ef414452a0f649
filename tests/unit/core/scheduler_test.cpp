/*
 * Checks delayed calls that a component requests by operation name with schedule(). Each tick
 * advances game time and then fires the runs that have become due, ordered by due time and then by
 * request. Recorder logs each operation it receives, and only() filters that log down to the names
 * of interest, leaving lifecycle events out. Since delays count game time, the time scale and the
 * length of the ticked frames decide in which frame a run lands.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

using CoreScheduler = CoreTest;

// The frame each "X.Ping" lands in, read from the log as "X.Ping@frame".
void log_frame_of_pings(Recorder* r) {
    // Recorder logs the plain event before it calls the hook, so back() is this very Ping and can
    // be rewritten with its frame number.
    r->on["Ping"] = [](Recorder& self) {
        event_log().back() = self.who() + ".Ping@" + std::to_string(engine::Time::frame_count());
    };
}

TEST_F(CoreScheduler, FiresInTheFrameItIsDue) {
    struct Case {
        int frames_before;
        double delay;
        const char* expected;
    };
    // At 60 frames a second, 30 frames plus 0.5 s gives frame 60, and 2 s gives frame 120 without
    // slipping to 121 through rounding. Zero and negative delays fire in the next frame: 10
    // becomes 11 and 5 becomes 6. A delay of exactly one frame also lands in the next one.
    const Case cases[] = {{0, 2.0, "A.Ping@120"},
                          {30, 0.5, "A.Ping@60"},
                          {10, 0.0, "A.Ping@11"},
                          {0, kFrame, "A.Ping@1"},
                          {5, -3.0, "A.Ping@6"}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.expected);
        engine::World w;
        Recorder* a = w.create_object("A")->add_component<Recorder>();
        log_frame_of_pings(a);
        for (int i = 0; i < tc.frames_before; ++i) w.tick(kFrame);
        event_log().clear();
        a->schedule("Ping", tc.delay);
        // Goes well past the latest due frame, 120, so a run that fired twice would show as an
        // extra event.
        for (int i = 0; i < 200; ++i) w.tick(kFrame);
        EXPECT_EQ(only(event_log(), {"Ping"}), (Events{tc.expected}));
    }
}

TEST_F(CoreScheduler, DueRunsFireByDueTimeThenByRequest) {
    Recorder* a = add_live("A");
    Recorder* b = add_live("B");
    a->schedule("Pong", 0.08);
    b->schedule("Ping", 0.03);
    a->schedule("Ping", 0.05);
    b->schedule("Pong", 0.03);
    // 0.1 s is also the longest step game time takes in one frame at scale 1, so larger delays
    // would not all fall due here. The two runs due at 0.03 keep their request order, Ping before
    // Pong.
    world.tick(0.1);  // all four are due in this one pass
    EXPECT_EQ(only(take_log(), {"Ping", "Pong"}), (Events{"B.Ping", "B.Pong", "A.Ping", "A.Pong"}));
    EXPECT_EQ(world.scheduler().pending(), 0u);
}

TEST_F(CoreScheduler, CancelDropsEveryPendingRunOfThatNameOnThatComponent) {
    Recorder* a = add_live("A");
    Recorder* b = add_live("B");
    for (double d : {0.1, 0.2, 0.3}) a->schedule("Ping", d);
    a->schedule("Pong", 0.2);
    b->schedule("Ping", 0.2);
    EXPECT_EQ(world.scheduler().pending(), 5u);
    a->cancel("Ping");
    EXPECT_FALSE(a->is_scheduled("Ping"));
    EXPECT_TRUE(a->is_scheduled("Pong"));
    EXPECT_TRUE(b->is_scheduled("Ping"));
    // Half a second passes every delay used above, so a cancelled run that was still queued would
    // appear in the log.
    frames(30);
    EXPECT_EQ(only(take_log(), {"Ping", "Pong"}), (Events{"A.Pong", "B.Ping"}));
}

TEST_F(CoreScheduler, BadNameLogsOneErrorAndSchedulesNothing) {
    struct Case {
        const char* op;
        const char* error;
    };
    // Both names are refused at the moment of the request and not when the run would be due, so
    // nothing is ever queued.
    const Case cases[] = {{"Nope", "schedule: Recorder has no operation named \"Nope\""},
                          {"Count", "schedule: Recorder.Count takes an argument"}};
    Recorder* a = add_live("A");
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.op);
        engine::LogCapture capture;
        a->schedule(tc.op, 0.1);
        EXPECT_EQ(capture.count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(capture.has(engine::LogLevel::Error, tc.error));
        EXPECT_EQ(world.scheduler().pending(), 0u);
    }
    frames(10);
    EXPECT_TRUE(only(take_log(), {"Ping", "Pong"}).empty());
}

TEST_F(CoreScheduler, RunsSurviveDisableAndDeactivationButEndWithDestruction) {
    Recorder* disabled = add_live("Disabled");
    Recorder* hidden = add_live("Hidden");
    Recorder* doomed = add_live("Doomed");
    for (Recorder* r : {disabled, hidden, doomed}) r->schedule("Ping", 0.5);
    // This run lies too far off to fire during the test, so it can only leave the pending count
    // because its component was destroyed.
    doomed->schedule("Pong", 100.0);
    frames(1);
    disabled->set_enabled(false);
    hidden->game_object().set_active(false);
    world.destroy(&doomed->game_object());
    take_log();

    frames(1);
    EXPECT_EQ(world.scheduler().pending(), 2u);  // the destroyed one's runs are forgotten
    frames(30);
    EXPECT_EQ(only(take_log(), {"Ping", "Pong"}), (Events{"Disabled.Ping", "Hidden.Ping"}));
}

TEST_F(CoreScheduler, TimeScaleZeroHoldsRuns) {
    Recorder* a = add_live("A");
    log_frame_of_pings(a);
    a->schedule("Ping", 0.5);
    frames(10);
    // After 10 frames, 20 of the 30 frames that make up 0.5 s remain. The frame count goes on
    // through the 100 halted frames while game time stands still, so the run lands in frame 10 +
    // 100 + 20 = 130.
    engine::Time::set_time_scale(0);
    frames(100);
    EXPECT_TRUE(only(take_log(), {"Ping", "Pong"}).empty());
    engine::Time::set_time_scale(1);
    frames(30);
    EXPECT_EQ(only(take_log(), {"Ping", "Pong"}), (Events{"A.Ping@130"}));
}

TEST_F(CoreScheduler, RunScheduledFromARunWithNoDelayFiresNextFrame) {
    Recorder* a = add_live("A");
    log_frame_of_pings(a);
    a->on["Pong"] = [](Recorder& self) {
        event_log().back() += "@" + std::to_string(engine::Time::frame_count());
        // Pong requests itself again each time. If a zero delay could fire within the same pass,
        // that pass would never end.
        self.schedule("Pong", 0);
    };
    a->schedule("Pong", 0);
    frames(3);
    EXPECT_EQ(only(take_log(), {"Ping", "Pong"}), (Events{"A.Pong@1", "A.Pong@2", "A.Pong@3"}));
    // The run requested in frame 3 is still waiting for frame 4.
    EXPECT_EQ(world.scheduler().pending(), 1u);
}

TEST_F(CoreScheduler, ThrowingRunIsLoggedAndThePassGoesOn) {
    Recorder* a = add_live("A");
    Recorder* b = add_live("B");
    a->on["Ping"] = [](Recorder&) { throw std::runtime_error("no car on the grid"); };
    b->on["Ping"] = [](Recorder& self) { self.schedule("Pong", 0); };
    // A is due before B, so the exception is thrown while B's run is still outstanding in the same
    // pass.
    a->schedule("Ping", 0.01);
    b->schedule("Ping", 0.02);
    engine::LogCapture capture;
    world.tick(0.1);
    EXPECT_TRUE(capture.has(engine::LogLevel::Error,
                            "scheduled Recorder.Ping on A threw: no car on the grid"));
    frames(1);
    // A.Ping is present because Recorder logs it before the hook throws. B's Pong, requested
    // during the pass, comes one frame later.
    EXPECT_EQ(only(take_log(), {"Ping", "Pong"}), (Events{"A.Ping", "B.Ping", "B.Pong"}));
}

}  // namespace
}  // namespace coretest
