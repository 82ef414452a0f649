/*
 * Gives the shared level panel the facts of the city mode.
 */
#include "game/shell/LevelsController2.h"

const ModeFacts& LevelsController2::mode() const {
    return GameModes::City;
}
