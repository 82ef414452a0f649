/*
 * Lets a binding switch one object on or off, and exposes the operations by name through the type
 * description. Each switching call goes through resolved_target, which picks the object or yields
 * null.
 */
#include "engine/ui/object_activator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

void ObjectActivator::describe(TypeInfo<ObjectActivator>& t) {
    t.property<Ref<GameObject>>(
        "target", [](const ObjectActivator& a) { return a.target; },
        [](ObjectActivator& a, Ref<GameObject> target) {
            a.target = target;
            // Remembered apart from the ref, because a ref whose object was destroyed reads as
            // null, just like one never set.
            a.target_set_ = static_cast<bool>(target);
        });
    t.op("activate", &ObjectActivator::activate);
    t.op("deactivate", &ObjectActivator::deactivate);
    t.op("toggle", &ObjectActivator::toggle);
    t.op("set_active", &ObjectActivator::set_active);
}

GameObject* ObjectActivator::resolved_target() {
    if (GameObject* o = target.get()) return o;
    if (target_set_) {
        Log::error("ObjectActivator on " + game_object().path() + ": its target is gone");
        return nullptr;
    }
    return &game_object();
}

// Flips the object's own flag, not its state in the hierarchy.
void ObjectActivator::toggle() {
    if (GameObject* o = resolved_target()) o->set_active(!o->active_self());
}

void ObjectActivator::set_active(bool active) {
    if (GameObject* o = resolved_target()) o->set_active(active);
}

}  // namespace engine
