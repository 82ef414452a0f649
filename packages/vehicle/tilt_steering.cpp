/*
 * Turns the device's tilt into a steering amount each frame and passes it to the control canvas,
 * keeping the last amount so that repeats are dropped.
 */
#include "packages/vehicle/tilt_steering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "packages/vehicle/vehicle_control_canvas.h"

namespace vehicle {

void TiltSteering::describe(engine::TypeInfo<TiltSteering>& t) {
    t.field("controls", &TiltSteering::controls);
    t.field("gauge", &TiltSteering::gauge);
    t.field("full_tilt", &TiltSteering::full_tilt);
    t.field("dead_zone", &TiltSteering::dead_zone);
    t.read_only<float>("steering", &TiltSteering::steering);
}

float TiltSteering::steering_for(float degrees) const {
    if (!std::isfinite(degrees)) return 0;
    const float zone = std::max(dead_zone, 0.0f);
    const float past_zone = std::abs(degrees) - zone;
    if (past_zone <= 0) return 0;
    // The share is counted from the edge of the dead zone, so steering grows from 0 without a
    // jump: with full_tilt 30 and dead_zone 3, a tilt of -16.5 gives 13.5 / 27, so -0.5. When the
    // zone is as wide as full_tilt there is no span to divide by, and a tilt past the zone is full
    // lock.
    const float span = full_tilt - zone;
    return std::copysign(span > 0 ? std::min(past_zone / span, 1.0f) : 1.0f, degrees);
}

void TiltSteering::awake() {
    if (!controls) controls = VehicleControlCanvas::above(game_object());
}

void TiltSteering::update() {
    const float tilt = engine::Input::current().tilt();
    steer(steering_for(tilt));
    if (engine::Image* picture = gauge.get())
        picture->set_rotation(std::isfinite(tilt) ? -std::clamp(tilt, -90.0f, 90.0f) : 0.0f);
}

// Hidden (a pause, another scheme), the tilt lets go of the steering.
void TiltSteering::on_disable() {
    steer(0);
}

// Only a change is sent, so the keyboard still steers while the device is level.
void TiltSteering::steer(float amount) {
    if (amount == steering_) return;
    steering_ = amount;
    if (VehicleControlCanvas* c = controls.get()) c->set_steering_amount(amount);
}

}  // namespace vehicle
