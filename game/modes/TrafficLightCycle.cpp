/*
 * Runs an endless loop of two phases: a routine started when the component is enabled swaps two
 * lists of objects, then sleeps for the length of the phase just shown. Lengths are checked on the
 * way to the wait, so zero, a negative or NaN never reaches it.
 */
#include "game/modes/TrafficLightCycle.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

void TrafficLightCycle::describe(engine::TypeInfo<TrafficLightCycle>& t) {
    t.field("red", &TrafficLightCycle::red);
    t.field("green", &TrafficLightCycle::green);
    t.field("red_seconds", &TrafficLightCycle::red_seconds);
    t.field("green_seconds", &TrafficLightCycle::green_seconds);
}

void TrafficLightCycle::on_enable() {
    engine::start_routine(this, cycle());
}

engine::Routine TrafficLightCycle::cycle() {
    for (;;) {
        show(true);
        co_await engine::wait_seconds(phase_seconds(red_seconds, "red_seconds"));
        show(false);
        co_await engine::wait_seconds(phase_seconds(green_seconds, "green_seconds"));
    }
}

void TrafficLightCycle::show(bool red_phase) {
    // The phase going out first, so the two are never shown together.
    for (const auto& o : red_phase ? green : red) engine::set_active(o, false);
    // An object listed in both phases is hidden and then shown again, so it ends up on either way.
    for (const auto& o : red_phase ? red : green) engine::set_active(o, true);
}

// Called before each wait, so a length changed during play counts from that phase's next turn. A
// length of 0 or -3 gives 8.
double TrafficLightCycle::phase_seconds(float seconds, const char* name) {
    if (std::isfinite(seconds) && seconds > 0) return seconds;
    if (!reported_)
        engine::Log::error("TrafficLightCycle on " + game_object().path() + ": " + name + " " +
                           std::to_string(seconds) + " is not a length; " +
                           std::to_string(kDefaultSeconds) + " s is used");
    reported_ = true;
    return kDefaultSeconds;
}
