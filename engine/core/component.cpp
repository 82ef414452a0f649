/*
 * Gives components shortcuts to their game object and to the current world's scheduler. The object
 * pointer is set when the component is attached, so name, tag and transform cannot be used in a
 * constructor.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace engine {

void Component::describe(TypeInfo<Component>& t) {
    t.read_only<Ref<GameObject>>(
        "game_object", [](const Component& c) { return Ref<GameObject>(&c.game_object()); });
}

Transform& Component::transform() const {
    return game_object_->transform();
}
const std::string& Component::name() const {
    return game_object_->name();
}
const std::string& Component::tag() const {
    return game_object_->tag();
}

void Component::schedule(const std::string& op_name, double delay_seconds) {
    World& w = World::current();
    w.scheduler().schedule(*this, op_name, delay_seconds, w.time_state().time);
}

void Component::cancel(const std::string& op_name) {
    World::current().scheduler().cancel(*this, op_name);
}

bool Component::is_scheduled(const std::string& op_name) const {
    return World::current().scheduler().is_scheduled(*this, op_name);
}

void Component::stop_all_routines() {
    // The engine:: is needed: a bare call would find this member, which takes no argument, and not
    // compile.
    engine::stop_all_routines(this);
}

}  // namespace engine
