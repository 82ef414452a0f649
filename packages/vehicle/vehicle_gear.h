#pragma once
// The gear the driver reads off the dashboard. The car has no gearbox to
// shift: it drives forward while the throttle is forward and backs up while
// it is back (braking first while it still rolls the other way), so the gear
// is read from the way the car rolls and, at a standstill, from the way the
// throttle asks it to go.

namespace vehicle {

class VehicleController;

enum class Gear { Neutral, Drive, Reverse };

// Below this the car counts as standing, km/h.
inline constexpr float kStandingKmh = 1.0f;

// R while the car rolls back, D while it rolls forward; standing, D or R
// with the throttle forward or back, and N without throttle or while the
// driver does not have the car.
Gear gear_of(const VehicleController& car);

// "D", "R" or "N".
const char* gear_letter(Gear gear);

}  // namespace vehicle
