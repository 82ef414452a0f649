#pragma once
// Names a car object for scenes that set it; it does nothing itself.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class VehicleLoader : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleLoader, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleLoader>& t);

  public:
    engine::Ref<engine::GameObject> Vehicle;
};
