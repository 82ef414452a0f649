#pragma once
// The garage's editor of number-plate letter set 3.

#include "game/customise/LetterSetManager.h"

class AlphabetManager3 : public LetterSetManager {
    ENGINE_COMPONENT(AlphabetManager3, LetterSetManager)

  public:
    int32_t set() const override { return 3; }
};
