/*
 * Removes rule components from a car by looking up each class by name at run time, so the menu
 * code needs no header of the rules.
 */
#include "game/shell/ShowCar.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

void ShowCar::strip_rules(engine::GameObject& car,
                          std::initializer_list<const char*> rule_classes) {
    for (const char* name : rule_classes) {
        const engine::ClassInfo* rule = engine::TypeRegistry::instance().find(name);
        if (!rule) continue;
        if (engine::Component* c = car.get_component(*rule)) engine::destroy(c);
    }
}
