#pragma once
// The level panel of the city driving levels.

#include "game/shell/LevelSelection.h"

class LevelsController2 : public LevelSelection {
    ENGINE_COMPONENT(LevelsController2, LevelSelection)

  public:
    const ModeFacts& mode() const override;
};
