#pragma once
// Holds the window's frame rate where the swap does not wait for the display
// (vsync unavailable or off): after each frame it says how long to sleep so
// that frames start one period apart, at the display's refresh rate. A frame
// that ran late starts the next one at once and the cadence starts afresh
// from there, so a stall is never followed by a burst of frames to catch up.
// It only computes: the caller sleeps, so the pacing is tested without a clock.

#include <chrono>
#include <optional>

namespace engine {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    using Duration = std::chrono::duration<double>;

    // The rate when the display does not say its own.
    static constexpr double kFallbackRate = 60;

    // `rate_hz` of 0, below, or not finite (a display that does not know its
    // refresh rate) takes kFallbackRate.
    explicit FramePacer(double rate_hz);

    double rate() const { return rate_; }
    Duration period() const { return period_; }

    // A frame's work (its swap included) ended at `now`: the sleep before the
    // next frame starts. The first frame is never held.
    Duration sleep_after(Clock::time_point now);

  private:
    double rate_;
    Duration period_;
    // When the next frame is due to start.
    std::optional<Clock::time_point> next_;
};

}  // namespace engine
