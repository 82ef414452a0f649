/*
 * Gives the shared level panel its settings for the "Parking" scene, which has ten levels.
 */
#include "game/shell/LevelsController.h"

#include "game/shell/PrefKeys.h"

const LevelMode& LevelsController::mode() const {
    static constexpr LevelMode kMode{PrefKeys::UnlockLevelParkingMode,
                                     PrefKeys::CurrentLevelParkingMode, "Parking", 10};
    return kMode;
}
