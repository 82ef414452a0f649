#pragma once
// The garage's editor of number-plate letter set 4.

#include "game/customise/LetterSetManager.h"

class AlphabetManager4 : public LetterSetManager {
    ENGINE_COMPONENT(AlphabetManager4, LetterSetManager)

  public:
    int32_t set() const override { return 4; }
};
