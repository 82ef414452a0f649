#pragma once
// The vehicle package's console commands and expression root:
//
//   car speed <kmh>            hold the active player vehicle's speed reading
//                              at that value; `car speed release` (or a
//                              negative value) gives the real reading back
//   car indicator off|right|left|all
//   enter|stay|exit <tag>      a trigger enter / stay / exit between the
//                              active player vehicle and the first active
//                              object with that tag, delivered as the physics
//                              step delivers it
//   hit <tag>                  a collision beginning between the two
//   drive <throttle> <steer> <seconds>, drive brake <seconds>
//                              hold those inputs for that long, then let go
//   vehicle.control_scheme     the control scheme of the run (settable)
//
// No player vehicle, or no active object with the tag, is an expect failure.

namespace cargame {

class QaConsole;

void add_vehicle_commands(QaConsole& console);

}  // namespace cargame
