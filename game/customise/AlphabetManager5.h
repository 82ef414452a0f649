#pragma once
// The garage's editor of number-plate letter set 5.

#include "game/customise/LetterSetManager.h"

class AlphabetManager5 : public LetterSetManager {
    ENGINE_COMPONENT(AlphabetManager5, LetterSetManager)

  public:
    int32_t set() const override { return 5; }
};
