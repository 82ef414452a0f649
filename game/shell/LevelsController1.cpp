/*
 * Hands the shared level panel the facts of the school mode.
 */
#include "game/shell/LevelsController1.h"

const ModeFacts& LevelsController1::mode() const {
    return GameModes::School;
}
