/*
 * Gives the shared level panel its settings for the "Driving" scene, which has five levels.
 */
#include "game/shell/LevelsController2.h"

#include "game/shell/PrefKeys.h"

const LevelMode& LevelsController2::mode() const {
    static constexpr LevelMode kMode{PrefKeys::UnlockLevel_Driving_car,
                                     PrefKeys::CurrentLevelDriving_car, "Driving", 5};
    return kMode;
}
