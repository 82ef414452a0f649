#pragma once
// What a button binds to when it only opens or closes a panel: switches its
// target object (its own object when none is set) on or off.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

class ObjectActivator : public Behaviour {
    ENGINE_COMPONENT(ObjectActivator, Behaviour)
    static void describe(TypeInfo<ObjectActivator>& t);

    Ref<GameObject> target;

    void activate() { set_active(true); }
    void deactivate() { set_active(false); }
    void toggle();
    void set_active(bool active);

  private:
    // The target, or this object when none was set; null (with an error) when
    // the target set has been destroyed.
    GameObject* resolved_target();
    bool target_set_ = false;
};

}  // namespace engine
