/*
 * Supplies the parking mode's facts to the shared level panel.
 */
#include "game/shell/LevelsController.h"

const ModeFacts& LevelsController::mode() const {
    return GameModes::Parking;
}
