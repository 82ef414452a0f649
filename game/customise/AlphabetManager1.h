#pragma once
// The garage's editor of number-plate letter set 1.

#include "game/customise/LetterSetManager.h"

class AlphabetManager1 : public LetterSetManager {
    ENGINE_COMPONENT(AlphabetManager1, LetterSetManager)

  public:
    int32_t set() const override { return 1; }
};
