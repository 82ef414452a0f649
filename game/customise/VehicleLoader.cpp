/*
 * Registers the Vehicle reference by name and adds no behaviour.
 */
#include "game/customise/VehicleLoader.h"

#include "engine/core/game_object.h"

void VehicleLoader::describe(engine::TypeInfo<VehicleLoader>& t) {
    t.field("Vehicle", &VehicleLoader::Vehicle);
}
