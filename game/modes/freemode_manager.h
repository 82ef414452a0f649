#pragma once
// The free-roam scene's manager: one map, no goal. The chosen car starts at
// the map's starting point with no rule component of any mode; pausing,
// home, restart and the control schemes work as in the levels.

#include "engine/core/ref.h"
#include "game/modes/ModeManager.h"

class freemode_manager : public ModeManager {
    ENGINE_COMPONENT(freemode_manager, ModeManager)
    static void describe(engine::TypeInfo<freemode_manager>& t);

  public:
    engine::Ref<engine::GameObject> ui_buttons;

    const ModeTable& table() const override;
    engine::GameObject* controls() const override { return ui_buttons.get(); }
};
