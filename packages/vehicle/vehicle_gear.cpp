/*
 * Reads a gear from the car's motion first and its throttle second, then turns it into a letter.
 */
#include "packages/vehicle/vehicle_gear.h"

#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

Gear gear_of(const VehicleController& car) {
    const float kmh = car.forward_speed();
    if (kmh <= -kStandingKmh) return Gear::Reverse;
    if (kmh >= kStandingKmh) return Gear::Drive;
    // Reached between the two thresholds: at 0.5 km/h with throttle -1 the gear is Reverse.
    const float throttle = car.can_control ? car.throttle() : 0.0f;
    if (throttle > 0) return Gear::Drive;
    if (throttle < 0) return Gear::Reverse;
    return Gear::Neutral;
}

const char* gear_letter(Gear gear) {
    switch (gear) {
        case Gear::Drive:
            return "D";
        case Gear::Reverse:
            return "R";
        case Gear::Neutral:
            break;
    }
    return "N";
}

}  // namespace vehicle
