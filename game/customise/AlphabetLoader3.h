#pragma once
// Fills plate labels with number-plate letter set 3.

#include "game/customise/LetterSetLoader.h"

class AlphabetLoader3 : public LetterSetLoader {
    ENGINE_COMPONENT(AlphabetLoader3, LetterSetLoader)

  public:
    int32_t set() const override { return 3; }
};
