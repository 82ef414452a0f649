#pragma once
// The autopilot's console command:
//
//   autopilot on|off    the autopilot drives the active player vehicle through
//                       the loaded level (its checkpoints, then its parking
//                       zone), or hands the car back
//   autopilot.status    what it is doing ("" while it is off)

namespace cargame {

class QaConsole;

void add_autopilot_commands(QaConsole& console);

}  // namespace cargame
