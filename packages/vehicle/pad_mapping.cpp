/*
 * Turns controller readings into a DriverInput and merges two such inputs into one.
 * PadMapping::read keeps no state: throttle, steering and handbrake come from the current frame
 * alone, while the indicators compare it with the frame before, so the caller must pass
 * consecutive frames.
 */
#include "packages/vehicle/pad_mapping.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

// A reading outside [-1, 1] or not a number (a broken driver) counts as rest.
float clean(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

float outside_dead_zone(float v, float dead_zone) {
    v = clean(v);
    // The cap at 0.95 keeps the divisor below away from 0.
    const float zone = std::clamp(dead_zone, 0.0f, 0.95f);
    const float size = std::abs(v);
    if (size <= zone) return 0.0f;
    // Grows from 0 at the zone's edge, without a jump: with a zone of 0.15, -0.575 gives -(0.425 /
    // 0.85) = -0.5.
    return std::copysign((size - zone) / (1.0f - zone), v);
}

bool down(const engine::ControllerState& pad, engine::PadButton b) {
    return pad.buttons.test(static_cast<size_t>(b));
}

bool went_down(const engine::ControllerState& now, const engine::ControllerState& before,
               engine::PadButton b) {
    // A button held down counts only in the frame it was pressed.
    return down(now, b) && !down(before, b);
}

float stronger(float a, float b) {
    // At equal strength `a` wins: 0.5 and -0.5 give 0.5.
    return std::abs(b) > std::abs(a) ? b : a;
}

}  // namespace

DriverInput PadMapping::read(const engine::ControllerState& now,
                             const engine::ControllerState& before) const {
    DriverInput in;
    const float forward = std::max(0.0f, clean(now.right_trigger));
    const float back = std::max(0.0f, clean(now.left_trigger));
    // Both triggers pulled equally cancel out to 0.
    in.throttle = std::clamp(forward - back, -1.0f, 1.0f);
    in.steer = outside_dead_zone(now.left_x, dead_zone);
    in.handbrake = down(now, handbrake);
    in.indicator_left = went_down(now, before, indicator_left);
    in.indicator_right = went_down(now, before, indicator_right);
    return in;
}

DriverInput merge_driver_input(const DriverInput& a, const DriverInput& b) {
    DriverInput in;
    in.throttle = stronger(a.throttle, b.throttle);
    in.steer = stronger(a.steer, b.steer);
    in.handbrake = a.handbrake || b.handbrake;
    in.indicator_left = a.indicator_left || b.indicator_left;
    in.indicator_right = a.indicator_right || b.indicator_right;
    return in;
}

}  // namespace vehicle
