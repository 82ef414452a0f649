#pragma once
// The level panel of the parking challenges.

#include "game/shell/LevelSelection.h"

class LevelsController : public LevelSelection {
    ENGINE_COMPONENT(LevelsController, LevelSelection)

  public:
    const ModeFacts& mode() const override;
};
