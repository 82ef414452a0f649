/*
 * Turns presses on the on-screen controls into throttle, steer and handbrake inputs for the active
 * player's car, and shows the canvas of the chosen control scheme. A press or release stores a
 * held flag, then a send method works out the whole input from the stored state, so the order in
 * which buttons go up and down does not matter. The car is looked up again on every send: when the
 * player changes cars the next send reaches the new one, and with no active car the flags still
 * change but nothing is driven.
 */
#include "packages/vehicle/vehicle_control_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"

namespace vehicle {

namespace {

// As numbers, opposite buttons can be subtracted from each other: both held gives 1 - 1 = 0.
float held(bool on) {
    return on ? 1.0f : 0.0f;
}

}  // namespace

void VehicleControlCanvas::describe(engine::TypeInfo<VehicleControlCanvas>& t) {
    t.field("touch_buttons", &VehicleControlCanvas::touch_buttons);
    t.field("tilt", &VehicleControlCanvas::tilt);
    t.field("steering_wheel", &VehicleControlCanvas::steering_wheel);
    t.op("press_throttle", &VehicleControlCanvas::press_throttle);
    t.op("release_throttle", &VehicleControlCanvas::release_throttle);
    t.op("press_brake", &VehicleControlCanvas::press_brake);
    t.op("release_brake", &VehicleControlCanvas::release_brake);
    t.op("press_steer_left", &VehicleControlCanvas::press_steer_left);
    t.op("release_steer_left", &VehicleControlCanvas::release_steer_left);
    t.op("press_steer_right", &VehicleControlCanvas::press_steer_right);
    t.op("release_steer_right", &VehicleControlCanvas::release_steer_right);
    t.op("press_handbrake", &VehicleControlCanvas::press_handbrake);
    t.op("release_handbrake", &VehicleControlCanvas::release_handbrake);
    t.op("indicator_left", &VehicleControlCanvas::indicator_left);
    t.op("indicator_right", &VehicleControlCanvas::indicator_right);
    t.op("indicator_all", &VehicleControlCanvas::indicator_all);
    t.op("set_steering", &VehicleControlCanvas::set_steering);
}

// Sets all three canvases each time, so the previous scheme's canvas goes dark; a scheme value
// that matches none of them hides all three.
void VehicleControlCanvas::show_scheme() {
    const int32_t scheme = VehicleSettings::control_scheme();
    engine::set_active(touch_buttons, scheme == VehicleSettings::kTouchButtons);
    engine::set_active(tilt, scheme == VehicleSettings::kTilt);
    engine::set_active(steering_wheel, scheme == VehicleSettings::kSteeringWheel);
}

// The search starts at the object itself and climbs, so with nested controls the nearest one wins.
VehicleControlCanvas* VehicleControlCanvas::above(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (auto* controls = o->get_component<VehicleControlCanvas>()) return controls;
    return nullptr;
}

void VehicleControlCanvas::on_enable() {
    show_scheme();
}

void VehicleControlCanvas::on_disable() {
    // Sending writes zeros to the car, so controls that hold nothing must stay silent here, or
    // hiding them would cancel inputs that keys or scripts have set.
    if (!holds_anything()) return;
    // Cleared before the sends below, which read these members to work out what to pass on.
    throttle_held_ = brake_held_ = left_held_ = right_held_ = handbrake_held_ = false;
    steering_ = 0;
    send_pedals();
    send_steering();
    send_handbrake();
}

bool VehicleControlCanvas::holds_anything() const {
    return throttle_held_ || brake_held_ || left_held_ || right_held_ || handbrake_held_ ||
           steering_ != 0;
}

void VehicleControlCanvas::send_pedals() const {
    // The brake goes out as negative throttle, never through set_brake, and the car decides from
    // its rolling direction whether that brakes or reverses.
    if (VehicleController* car = VehicleController::active_player())
        car->set_throttle(held(throttle_held_) - held(brake_held_));
}

void VehicleControlCanvas::send_steering() const {
    // Buttons and analogue steering add up before the clamp: right held with steering_ at 0.4
    // makes 1.4 and is sent as 1, left held with the same 0.4 sends -0.6.
    if (VehicleController* car = VehicleController::active_player())
        car->set_steer(std::clamp(held(right_held_) - held(left_held_) + steering_, -1.0f, 1.0f));
}

void VehicleControlCanvas::send_handbrake() const {
    if (VehicleController* car = VehicleController::active_player())
        car->set_handbrake(handbrake_held_);
}

void VehicleControlCanvas::press_throttle() {
    throttle_held_ = true;
    send_pedals();
}

void VehicleControlCanvas::release_throttle() {
    throttle_held_ = false;
    send_pedals();
}

void VehicleControlCanvas::press_brake() {
    brake_held_ = true;
    send_pedals();
}

void VehicleControlCanvas::release_brake() {
    brake_held_ = false;
    send_pedals();
}

void VehicleControlCanvas::press_steer_left() {
    left_held_ = true;
    send_steering();
}

void VehicleControlCanvas::release_steer_left() {
    left_held_ = false;
    send_steering();
}

void VehicleControlCanvas::press_steer_right() {
    right_held_ = true;
    send_steering();
}

void VehicleControlCanvas::release_steer_right() {
    right_held_ = false;
    send_steering();
}

void VehicleControlCanvas::press_handbrake() {
    handbrake_held_ = true;
    send_handbrake();
}

void VehicleControlCanvas::release_handbrake() {
    handbrake_held_ = false;
    send_handbrake();
}

void VehicleControlCanvas::indicator_left() {
    if (VehicleController* car = VehicleController::active_player()) car->indicator_left();
}

void VehicleControlCanvas::indicator_right() {
    if (VehicleController* car = VehicleController::active_player()) car->indicator_right();
}

void VehicleControlCanvas::indicator_all() {
    if (VehicleController* car = VehicleController::active_player()) car->indicator_all();
}

void VehicleControlCanvas::set_steering(int32_t percent) {
    // Clamped while still an integer, then divided as a float: 35 becomes 0.35, and 250 becomes 1.
    set_steering_amount(static_cast<float>(std::clamp(percent, -100, 100)) / 100.0f);
}

void VehicleControlCanvas::set_steering_amount(float amount) {
    // The finite test has to come first, because std::clamp hands NaN back unchanged and it would
    // then stay in steering_.
    steering_ = std::isfinite(amount) ? std::clamp(amount, -1.0f, 1.0f) : 0.0f;
    send_steering();
}

}  // namespace vehicle
