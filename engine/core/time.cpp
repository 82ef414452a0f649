/*
 * Forwards each call to the TimeState of the current world and keeps no values of its own, so
 * results follow whichever world is current. set_time_scale is the one write, and it checks its
 * input first.
 */
#include "engine/core/time.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

double Time::time() {
    return World::current().time_state().time;
}
double Time::unscaled_time() {
    return World::current().time_state().unscaled_time;
}
float Time::delta_time() {
    return World::current().time_state().delta_time;
}
float Time::unscaled_delta_time() {
    return World::current().time_state().unscaled_delta_time;
}
float Time::fixed_delta_time() {
    return World::current().time_state().fixed_delta_time;
}
int64_t Time::frame_count() {
    return World::current().time_state().frame_count;
}
float Time::time_scale() {
    return World::current().time_state().time_scale;
}

void Time::set_time_scale(float scale) {
    // Tested before the upper limit, so infinity is refused instead of capped. A scale of -1 or
    // NaN leaves the old one in force, while 250 becomes 100.
    if (!std::isfinite(scale) || scale < 0) {
        Log::warning("time scale " + std::to_string(scale) + " refused: it must be 0 or more");
        return;
    }
    if (scale > kMaxTimeScale) {
        Log::warning("time scale " + std::to_string(scale) +
                     " is above the fastest the game runs; " + std::to_string(kMaxTimeScale) +
                     " is used");
        scale = kMaxTimeScale;
    }
    World::current().time_state().time_scale = scale;
}

}  // namespace engine
