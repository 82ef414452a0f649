#pragma once
// Fills plate labels with number-plate letter set 1.

#include "game/customise/LetterSetLoader.h"

class AlphabetLoader1 : public LetterSetLoader {
    ENGINE_COMPONENT(AlphabetLoader1, LetterSetLoader)

  public:
    int32_t set() const override { return 1; }
};
