#pragma once
// The autopilot put into the loaded level and taken out again, for the
// console, the command line and the window's key; and the stored level a
// mode's scene plays, which `--level` sets before the scene starts.

#include <string>

namespace engine {
class World;
}

namespace vehicle {
class Autopilot;
}

namespace cargame {

// The autopilot of the loaded scenes, or null.
vehicle::Autopilot* running_autopilot(engine::World& world);
// Lets it drive the level's car (nothing more when it already does).
void start_autopilot(engine::World& world);
void stop_autopilot(engine::World& world);
void toggle_autopilot(engine::World& world);

// The preference key of the level a mode's scene plays ("Driving" and "City",
// "Driving School", "Parking"); nullptr for a scene without levels.
const char* level_key_of(const std::string& scene);

}  // namespace cargame
