#pragma once
// The player's hands on the car at the desktop: the keyboard (arrows or WASD,
// space for the handbrake, Q and E for the indicators) and the first game
// controller, read from engine::Input each frame and handed to the active
// player vehicle through the vehicle package's mappings. Nothing is applied
// while no key or stick is used, so the on-screen controls and the console
// keep the car when the keyboard is idle.

#include "engine/input/input.h"
#include "packages/vehicle/input_mapping.h"
#include "packages/vehicle/pad_mapping.h"

namespace cargame {

class DesktopDriving {
  public:
    // Reads this frame's keys and controller and drives the active player
    // vehicle, if there is one.
    void update(const engine::Input& input);

    // What the hands asked this frame, for tests.
    const vehicle::DriverInput& last_input() const { return last_; }

  private:
    vehicle::InputMapping keyboard_;
    vehicle::PadMapping pad_;
    // The input keeps last frame's keys but not the controller's, so its
    // buttons are known pushed only against this.
    engine::ControllerState pad_before_;
    vehicle::DriverInput last_;
    bool driving_ = false;
};

}  // namespace cargame
