#pragma once
// Fills plate labels with number-plate letter set 4.

#include "game/customise/LetterSetLoader.h"

class AlphabetLoader4 : public LetterSetLoader {
    ENGINE_COMPONENT(AlphabetLoader4, LetterSetLoader)

  public:
    int32_t set() const override { return 4; }
};
