/*
 * Checks the requested scheme, stores it, then goes through the current world's components and has
 * the active, enabled control canvases show it.
 */
#include "packages/vehicle/vehicle_settings.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "packages/vehicle/vehicle_control_canvas.h"

namespace vehicle {

bool VehicleSettings::set_control_scheme(int32_t scheme) {
    if (scheme < kTouchButtons || scheme > kSteeringWheel) {
        engine::Log::error("control scheme " + std::to_string(scheme) +
                           " is not 0 (touch buttons), 1 (tilt) or 2 (steering wheel); it stays " +
                           std::to_string(control_scheme_));
        return false;
    }
    // show_scheme() is handed no scheme, so the new number has to be stored before the loop calls
    // it.
    control_scheme_ = scheme;
    engine::World* world = engine::World::current_or_null();
    // With no world there is no canvas to update, but the choice is already stored, so it counts
    // as a success.
    if (!world) return true;
    // By index: showing a canvas may wake components, which join the list.
    const std::vector<engine::Component*>& components = world->components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* canvas = dynamic_cast<VehicleControlCanvas*>(components[i]);
        if (canvas && canvas->is_active_and_enabled()) canvas->show_scheme();
    }
    return true;
}

}  // namespace vehicle
