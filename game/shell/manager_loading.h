#pragma once
// The start-up loading scene: 3 s of loading art, then the reward panel with
// its claim listeners; the panel's close button opens the main menu.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class manager_loading : public engine::Behaviour {
    ENGINE_COMPONENT(manager_loading, engine::Behaviour)
    static void describe(engine::TypeInfo<manager_loading>& t);

  public:
    static constexpr double kRewardPanelDelay = 3;
    static constexpr const char* kMenuScene = "MainMenu";

    engine::Ref<engine::GameObject> dailyreward;
    engine::Ref<engine::GameObject> loading;

    void start() override;
    void mmll();
    void closess();
};
