#pragma once
// The level panel of the driving school lessons.

#include "game/shell/LevelSelection.h"

class LevelsController1 : public LevelSelection {
    ENGINE_COMPONENT(LevelsController1, LevelSelection)

  public:
    const ModeFacts& mode() const override;
};
