#pragma once
// Fills plate labels with number-plate letter set 2.

#include "game/customise/LetterSetLoader.h"

class AlphabetLoader2 : public LetterSetLoader {
    ENGINE_COMPONENT(AlphabetLoader2, LetterSetLoader)

  public:
    int32_t set() const override { return 2; }
};
