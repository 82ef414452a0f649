#pragma once
// Fills plate labels with number-plate letter set 5.

#include "game/customise/LetterSetLoader.h"

class AlphabetLoader5 : public LetterSetLoader {
    ENGINE_COMPONENT(AlphabetLoader5, LetterSetLoader)

  public:
    int32_t set() const override { return 5; }
};
