#pragma once
// Fills plate labels with number-plate letter set 0.

#include "game/customise/LetterSetLoader.h"

class AlphabetLoader : public LetterSetLoader {
    ENGINE_COMPONENT(AlphabetLoader, LetterSetLoader)

  public:
    int32_t set() const override { return 0; }
};
