#pragma once
// One leg of a drive along a line to a point, at a speed (negative reverses):
// the steering (pure pursuit of a point a little way along the line) and the
// pedals that hold the speed, slower in a sharp turn. The console's scripted
// drives and the autopilot drive through these, with the same inputs as a
// player.

#include <glm/vec2.hpp>

namespace vehicle {

class VehicleController;

struct DriveLeg {
    // The cars' axles are about this far apart.
    static constexpr float kWheelBase = 2.6f;
    // A point this near counts as passed once the car has gone beyond it.
    static constexpr float kPassedWithin = 8.0f;

    glm::vec2 from{0};  // where the leg's line starts
    glm::vec2 point{0};
    float kmh = 0;  // negative backwards

    // 1 driving forwards, -1 reversing.
    float direction() const { return kmh < 0 ? -1.0f : 1.0f; }
    // Metres from the point that count as there: 3 at road speeds, down to
    // 1.5 at parking pace, where a bay leaves little room.
    float arrival() const;

    // One frame's inputs for `car` on this leg.
    void steer_and_pedal(VehicleController& car) const;
    // Near enough to the point, or past it: a car that swung wide of a
    // corner's point has still gone round the corner.
    bool arrived(const VehicleController& car) const;

    // The car's centre on the ground (x, z).
    static glm::vec2 ground_position(const VehicleController& car);
    // Throttle and brake that bring `car` to `kmh` (negative backwards),
    // capped at what the car can do that way.
    static void hold_speed(VehicleController& car, float kmh);

  private:
    float steer_for(const VehicleController& car) const;
    glm::vec2 look_ahead(const VehicleController& car) const;
    void pedals_for(VehicleController& car, float steer) const;
};

}  // namespace vehicle
