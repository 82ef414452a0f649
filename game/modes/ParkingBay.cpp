/*
 * Switches a zone's trigger on and off by testing, at each physics step, whether the active
 * player's car stands wholly in the bay. The test walks the car's object tree and stops at the
 * first box outside.
 */
#include "game/modes/ParkingBay.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/modes/ZoneFootprint.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

// The solid boxes in play on the object and its descendants, each within
// the bay; `found` counts them.
bool boxes_within(const ZoneFootprint& bay, const engine::GameObject& object, int& found) {
    // An inactive object passes along with all its descendants, uncounted.
    if (!object.active_in_hierarchy()) return true;
    for (const engine::BoxCollider* box : object.get_components<engine::BoxCollider>()) {
        if (!box->enabled() || box->is_trigger()) continue;
        if (!bay.holds(*box, ParkingBay::kTolerance)) return false;
        ++found;
    }
    for (const engine::GameObject* child : object.children())
        if (child->alive() && !boxes_within(bay, *child, found)) return false;
    return true;
}

}  // namespace

bool ParkingBay::holds(const engine::GameObject& zone, const engine::GameObject& car) {
    int found = 0;
    // A car without a solid box would pass the walk with nothing tested, so at least one must be
    // found.
    return boxes_within(ZoneFootprint::of(zone), car, found) && found > 0;
}

void ParkingBay::on_enable() {
    arm();
}

void ParkingBay::fixed_update() {
    arm();
}

void ParkingBay::arm() {
    auto* trigger = game_object().get_component<engine::BoxCollider>();
    if (!trigger) return;
    const vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    const bool parked = car && holds(game_object(), car->game_object());
    // Written only on a change, not at each step.
    if (trigger->enabled() != parked) trigger->set_enabled(parked);
}
