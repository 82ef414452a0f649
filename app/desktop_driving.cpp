/*
 * Carries engine input over to the vehicle package once per frame. The keys and the first
 * controller are each copied into the package's own state types, read together with the state of
 * the frame before, and merged into one driver input. That input reaches the active car only while
 * it asks for something, plus one time after it stops.
 */
#include "app/desktop_driving.h"

#include <utility>

#include "packages/vehicle/vehicle_controller.h"

namespace cargame {

namespace {

using engine::Key;

constexpr std::pair<Key, vehicle::Key> kKeys[] = {
    {Key::Up, vehicle::Key::Up},       {Key::Down, vehicle::Key::Down},
    {Key::Left, vehicle::Key::Left},   {Key::Right, vehicle::Key::Right},
    {Key::W, vehicle::Key::W},         {Key::A, vehicle::Key::A},
    {Key::S, vehicle::Key::S},         {Key::D, vehicle::Key::D},
    {Key::Space, vehicle::Key::Space}, {Key::Q, vehicle::Key::Q},
    {Key::E, vehicle::Key::E},
};

constexpr std::pair<engine::PadButton, vehicle::PadButton> kPadButtons[] = {
    {engine::PadButton::South, vehicle::PadButton::South},
    {engine::PadButton::East, vehicle::PadButton::East},
    {engine::PadButton::West, vehicle::PadButton::West},
    {engine::PadButton::North, vehicle::PadButton::North},
    {engine::PadButton::LeftShoulder, vehicle::PadButton::LeftShoulder},
    {engine::PadButton::RightShoulder, vehicle::PadButton::RightShoulder},
};

bool anything_asked(const vehicle::DriverInput& in) {
    // Idle means equal to a default-built input, so the defaults of DriverInput must stand for
    // hands off.
    return in != vehicle::DriverInput{};
}

}  // namespace

vehicle::KeyState DesktopDriving::keys_of(const engine::Input& input) {
    vehicle::KeyState keys;
    for (const auto& [ours, theirs] : kKeys)
        if (input.key_down(ours)) keys.press(theirs);
    return keys;
}

vehicle::PadState DesktopDriving::pad_of(const engine::Input& input) {
    vehicle::PadState pad;
    if (input.controllers().empty()) return pad;
    const engine::ControllerState& c = input.controllers().front();
    pad.left_x = c.left_x;
    pad.left_trigger = c.left_trigger;
    pad.right_trigger = c.right_trigger;
    for (const auto& [ours, theirs] : kPadButtons)
        if (c.buttons.test(static_cast<size_t>(ours))) pad.press(theirs);
    return pad;
}

void DesktopDriving::update(const engine::Input& input) {
    const vehicle::KeyState keys = keys_of(input);
    const vehicle::PadState pad = pad_of(input);
    last_ = vehicle::merge_driver_input(keyboard_.read(keys, keys_before_),
                                        pad_.read(pad, pad_before_));
    // Stored before the test for a car, so the earlier state is one frame old even while no car is
    // out.
    keys_before_ = keys;
    pad_before_ = pad;
    vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    if (!car) return;
    // Letting go of every key hands the car back once (released inputs), then
    // leaves it to the on-screen controls.
    const bool asked = anything_asked(last_);
    // A frame that asks for throttle applies it and sets driving_. The next frame with nothing
    // held still applies the neutral input, because driving_ is true, and then clears it; the
    // frame after that leaves the car alone.
    if (asked || driving_) vehicle::apply_driver_input(*car, last_);
    driving_ = asked;
}

}  // namespace cargame
