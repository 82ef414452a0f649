/*
 * Turns two parameterless calls, bound by name, into a fixed pair of distance and height on the
 * camera component of the rcccam object.
 */
#include "game/modes/cameraas.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_controller.h"

void cameraas::describe(engine::TypeInfo<cameraas>& t) {
    t.field("rcccam", &cameraas::rcccam);
    t.op("Gare", &cameraas::Gare);
    t.op("revrr", &cameraas::revrr);
}

void cameraas::Gare() {
    set_view(kNearDistance, kNearHeight);
}

void cameraas::revrr() {
    set_view(kFarDistance, kFarHeight);
}

void cameraas::set_view(float distance, float height) {
    auto* camera = rcccam ? rcccam->get_component<vehicle::VehicleCamera>() : nullptr;
    // Catches both an unset rcccam and an object without the component, and leaves before either
    // setter, so distance and height change together or not at all.
    if (!camera) {
        engine::Log::error("cameraas on " + game_object().path() +
                           ": rcccam has no VehicleCamera; the view is unchanged");
        return;
    }
    camera->set_distance(distance);
    camera->set_height(height);
}
