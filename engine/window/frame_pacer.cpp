/*
 * Keeps the due time of the next frame and turns each frame's end into a sleep, restarting the
 * schedule once that time has passed.
 */
#include "engine/window/frame_pacer.h"

#include <cmath>

namespace engine {

FramePacer::FramePacer(double rate_hz)
    : rate_(std::isfinite(rate_hz) && rate_hz > 0 ? rate_hz : kFallbackRate),
      period_(1.0 / rate_) {}

FramePacer::Duration FramePacer::sleep_after(Clock::time_point now) {
    const auto period = std::chrono::duration_cast<Clock::duration>(period_);
    if (!next_ || now >= *next_) {
        next_ = now + period;
        return Duration::zero();
    }
    // The due time moves on from itself, not from `now`, so uneven work does not shift the
    // cadence.
    const Duration sleep = *next_ - now;
    *next_ += period;
    return sleep;
}

}  // namespace engine
