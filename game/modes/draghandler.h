#pragma once
// A press-and-hold control that slows the current car with air drag.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class draghandler : public engine::Behaviour {
    ENGINE_COMPONENT(draghandler, engine::Behaviour)
    static void describe(engine::TypeInfo<draghandler>& t);

  public:
    static constexpr float kHeldDrag = 1;
    static constexpr float kReleasedDrag = 0.01f;

    std::vector<engine::Ref<engine::GameObject>> players;

    void ondd();
    void onupp();

  private:
    void set_drag(float drag);
};
