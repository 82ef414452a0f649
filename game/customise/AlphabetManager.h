#pragma once
// The garage's editor of number-plate letter set 0.

#include "game/customise/LetterSetManager.h"

class AlphabetManager : public LetterSetManager {
    ENGINE_COMPONENT(AlphabetManager, LetterSetManager)

  public:
    int32_t set() const override { return 0; }
};
