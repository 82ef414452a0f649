#pragma once
// A camera button's switcher: each press shows the next of five views of the
// car (cam1 to cam5, then cam1 again) and hides the others. The scenes carry
// it under five names, one per car's button (cameraswitcher to
// cameraswitcher4); they behave the same.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class CameraSwitcher : public engine::Behaviour {
    ENGINE_COMPONENT(CameraSwitcher, engine::Behaviour)
    static void describe(engine::TypeInfo<CameraSwitcher>& t);

  public:
    static constexpr int32_t kViews = 5;

    engine::Ref<engine::GameObject> cam1;
    engine::Ref<engine::GameObject> cam2;
    engine::Ref<engine::GameObject> cam3;
    engine::Ref<engine::GameObject> cam4;
    engine::Ref<engine::GameObject> cam5;
    // The view the next press shows; any other value makes a press do nothing.
    int32_t indd = 0;

    void cam_car1();
};
