#pragma once
// The garage's editor of number-plate letter set 2.

#include "game/customise/LetterSetManager.h"

class AlphabetManager2 : public LetterSetManager {
    ENGINE_COMPONENT(AlphabetManager2, LetterSetManager)

  public:
    int32_t set() const override { return 2; }
};
