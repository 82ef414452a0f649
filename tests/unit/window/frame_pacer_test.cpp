// The window's frame pacing without vsync, on made-up times: the sleep it asks
// for holds the display's rate, a late frame is followed at once and never by
// a burst, and a display without a rate gets 60 frames a second.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/window/frame_pacer.h"

namespace {

using engine::FramePacer;
using Clock = FramePacer::Clock;
using Ms = std::chrono::duration<double, std::milli>;

Clock::time_point at(double ms) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ms(ms)));
}

double ms(FramePacer::Duration d) {
    return Ms(d).count();
}

TEST(FramePacer, TheRateIsTheDisplaysOrSixtyWhenItDoesNotSay) {
    const struct {
        double asked, held;
    } cases[] = {{144, 144},
                 {59.94, 59.94},
                 {0, 60},
                 {-75, 60},
                 {std::numeric_limits<double>::quiet_NaN(), 60},
                 {std::numeric_limits<double>::infinity(), 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const FramePacer pacer(c.asked);
        EXPECT_DOUBLE_EQ(pacer.rate(), c.held);
        EXPECT_NEAR(ms(pacer.period()), 1000 / c.held, 1e-9);
    }
}

// Frames that take 4 ms each at 50 Hz (20 ms a frame): the first goes on at
// once, then each sleeps the rest of its period, so frames start 20 ms apart.
TEST(FramePacer, AQuickFrameSleepsTheRestOfItsPeriod) {
    FramePacer pacer(50);
    EXPECT_DOUBLE_EQ(ms(pacer.sleep_after(at(4))), 0);
    double start = 4;
    for (int frame = 0; frame < 5; ++frame) {
        const double sleep = ms(pacer.sleep_after(at(start + 4)));
        EXPECT_NEAR(sleep, 16, 1e-3) << frame;
        start += 4 + sleep;
        EXPECT_NEAR(start, 4 + 20 * (frame + 1), 1e-3) << frame;
    }
}

// A sleep that overshoots does not move the cadence: the next sleep is shorter.
TEST(FramePacer, AnOversleptFrameIsMadeUpByTheNextSleep) {
    FramePacer pacer(50);
    pacer.sleep_after(at(0));
    EXPECT_NEAR(ms(pacer.sleep_after(at(5))), 15, 1e-3);  // due at 20
    // The sleep ended 2 ms late (at 22): the frame's work ends at 27.
    EXPECT_NEAR(ms(pacer.sleep_after(at(27))), 13, 1e-3);  // due at 40
}

// A frame slower than the period: no sleep, and the frames after it keep
// their period from where it ended rather than rushing to catch up.
TEST(FramePacer, ALateFrameIsFollowedAtOnceAndWithoutABurst) {
    FramePacer pacer(50);
    pacer.sleep_after(at(0));
    EXPECT_NEAR(ms(pacer.sleep_after(at(5))), 15, 1e-3);  // the next starts at 20
    EXPECT_DOUBLE_EQ(ms(pacer.sleep_after(at(120))), 0);  // a 100 ms stall
    EXPECT_NEAR(ms(pacer.sleep_after(at(125))), 15, 1e-3);
    EXPECT_NEAR(ms(pacer.sleep_after(at(145))), 15, 1e-3);
}

}  // namespace
