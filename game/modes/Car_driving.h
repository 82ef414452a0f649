#pragma once
// The city driving scene's manager: five levels through the streets, each
// ending in a parking zone that the city rule component turns into a
// completion (800 coins, the next level unlocked).

#include "engine/core/ref.h"
#include "game/modes/LevelManager.h"

class Car_driving : public LevelManager {
    ENGINE_COMPONENT(Car_driving, LevelManager)
    static void describe(engine::TypeInfo<Car_driving>& t);

  public:
    static inline engine::Ref<Car_driving> _instance;
    engine::Ref<engine::GameObject> ui_buttons;

    static Car_driving* instance() { return cached_instance(_instance); }

    const ModeTable& table() const override;
    engine::GameObject* controls() const override { return ui_buttons.get(); }
};
