/*
 * Creates, finds and removes the autopilot's object in a world, and maps scene names to level
 * preference keys; whether it runs is read from the world, not from a flag.
 */
#include "app/autopilot_start.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/modes/AutopilotRoute.h"
#include "game/shell/PrefKeys.h"
#include "packages/vehicle/autopilot.h"

namespace cargame {

namespace {

constexpr const char* kObjectName = "Autopilot";

}  // namespace

vehicle::Autopilot* running_autopilot(engine::World& world) {
    // The cast relies on find_first returning nothing but objects of the class asked for.
    return static_cast<vehicle::Autopilot*>(
        world.find_first(engine::class_of<vehicle::Autopilot>(), true));
}

void start_autopilot(engine::World& world) {
    // Keeps a second autopilot out, as long as a search for Autopilot also finds the
    // AutopilotRoute added here.
    if (!running_autopilot(world))
        world.create_object(kObjectName)->add_component<AutopilotRoute>();
}

void stop_autopilot(engine::World& world) {
    if (vehicle::Autopilot* pilot = running_autopilot(world))
        engine::destroy(&pilot->game_object());
}

void toggle_autopilot(engine::World& world) {
    if (running_autopilot(world))
        stop_autopilot(world);
    else
        start_autopilot(world);
}

const char* level_key_of(const std::string& scene) {
    if (scene == "Driving" || scene == "City") return PrefKeys::CurrentLevelDriving_car;
    if (scene == "Driving School") return PrefKeys::CurrentLevelDrivingSchholMode;
    if (scene == "Parking") return PrefKeys::CurrentLevelParkingMode;
    return nullptr;
}

}  // namespace cargame
