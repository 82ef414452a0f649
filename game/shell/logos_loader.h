#pragma once
// Shows the display selector's stored entry ("logos") in a scene of its own:
// every frame, entry `index` of each of its seven lists is activated. It never
// hides an entry, so what the scene shows besides is left as it is.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class logos_loader : public engine::Behaviour {
    ENGINE_COMPONENT(logos_loader, engine::Behaviour)
    static void describe(engine::TypeInfo<logos_loader>& t);

  public:
    std::vector<engine::Ref<engine::GameObject>> show;
    std::vector<engine::Ref<engine::GameObject>> show2;
    std::vector<engine::Ref<engine::GameObject>> barp1;
    std::vector<engine::Ref<engine::GameObject>> barp2;
    std::vector<engine::Ref<engine::GameObject>> barp3;
    std::vector<engine::Ref<engine::GameObject>> barp4;
    std::vector<engine::Ref<engine::GameObject>> bar;
    int32_t index = 0;

    void update() override;

  private:
    std::string last_fault_;
};
