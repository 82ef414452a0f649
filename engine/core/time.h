#pragma once
// Game time and real time of the running world.

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;           // scaled seconds since launch
    double unscaled_time = 0;  // real seconds since launch
    float delta_time = 0;      // scaled length of this frame (0.02 inside fixed steps)
    float unscaled_delta_time = 0;
    float time_scale = 1;
    float fixed_delta_time = 0.02f;
    int64_t frame_count = 0;
    double fixed_accumulator = 0;
};

// Longest frame the game simulates; a longer stall is cut to this.
inline constexpr float kMaxFrameDelta = 0.1f;
// Fastest the game may run: a larger scale is brought down to this.
inline constexpr float kMaxTimeScale = 100;
// Most fixed steps one frame runs. With a large time scale the steps would
// otherwise outgrow the frame and each frame would run longer than the last;
// past the cap the physics falls behind game time instead of freezing the game.
inline constexpr int kMaxFixedStepsPerFrame = 10;
// Times within this of a due time count as reached, so that 120 frames of
// 1/60 s end a 2 s wait even though the sum of the steps rounds below 2.
inline constexpr double kTimeEpsilon = 1e-6;

// Static access to the current world's time, as the game expects it.
class Time {
  public:
    static double time();
    static double unscaled_time();
    static float delta_time();
    static float unscaled_delta_time();
    static float fixed_delta_time();
    static int64_t frame_count();
    static float time_scale();
    // Negative or non-finite scales are refused with a warning (0 is the
    // floor); one above kMaxTimeScale is brought down to it with a warning.
    static void set_time_scale(float scale);
};

}  // namespace engine
