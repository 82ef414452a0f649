#include "app/desktop_driving.h"

#include "packages/vehicle/vehicle_controller.h"

namespace cargame {

namespace {

// The first controller drives; with none, a controller at rest.
engine::ControllerState first_pad(const engine::Input& input) {
    return input.controllers().empty() ? engine::ControllerState{} : input.controllers().front();
}

bool anything_asked(const vehicle::DriverInput& in) {
    // Idle means equal to a default-built input, so the defaults of DriverInput must stand for
    // hands off.
    return in != vehicle::DriverInput{};
}

}  // namespace

void DesktopDriving::update(const engine::Input& input) {
    const engine::ControllerState pad = first_pad(input);
    last_ = vehicle::merge_driver_input(keyboard_.read(input), pad_.read(pad, pad_before_));
    pad_before_ = pad;
    vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    if (!car) return;
    // Letting go of every key hands the car back once (released inputs), then
    // leaves it to the on-screen controls.
    const bool asked = anything_asked(last_);
    if (asked || driving_) vehicle::apply_driver_input(*car, last_);
    driving_ = asked;
}

}  // namespace cargame
