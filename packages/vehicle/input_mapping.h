#pragma once
// Keyboard driving: which keys drive, and how the keys held turn into the
// car's inputs. InputMapping::read takes the frame's engine::Input (the keys
// held and those held the frame before), and apply_driver_input hands the
// result to the active player vehicle.

#include <vector>

#include "engine/input/input.h"

namespace vehicle {

class VehicleController;

// What the keys ask of the car this frame.
struct DriverInput {
    float throttle = 0;  // -1 to 1
    float steer = 0;     // -1 (left) to 1 (right)
    bool handbrake = false;
    // The indicator stalk was pushed this frame.
    bool indicator_left = false;
    bool indicator_right = false;

    bool operator==(const DriverInput&) const = default;
};

struct InputMapping {
    std::vector<engine::Key> accelerate{engine::Key::Up, engine::Key::W};
    std::vector<engine::Key> reverse{engine::Key::Down, engine::Key::S};
    std::vector<engine::Key> steer_left{engine::Key::Left, engine::Key::A};
    std::vector<engine::Key> steer_right{engine::Key::Right, engine::Key::D};
    std::vector<engine::Key> handbrake{engine::Key::Space};
    std::vector<engine::Key> indicator_left{engine::Key::Q};
    std::vector<engine::Key> indicator_right{engine::Key::E};

    // Opposite keys held together cancel out; an indicator key counts on the
    // frame it goes down, so holding it does not flick the stalk every frame.
    DriverInput read(const engine::Input& keys) const;
};

void apply_driver_input(VehicleController& car, const DriverInput& input);

}  // namespace vehicle
