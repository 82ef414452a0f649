/*
 * Stores the enabled flag and tells the world of a real change only while the component is alive
 * in a live scene; elsewhere the flag alone changes.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

void Behaviour::describe(TypeInfo<Behaviour>& t) {
    t.property<bool>("enabled", &Behaviour::enabled, &Behaviour::set_enabled);
}

void Behaviour::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Scene* scene = game_object().scene();
    if (alive() && scene && scene->live()) scene->world()->on_behaviour_enabled(*this, on);
}

}  // namespace engine
