/*
 * Gives the shared level panel its settings for the "Driving School" scene, which has five levels.
 */
#include "game/shell/LevelsController1.h"

#include "game/shell/PrefKeys.h"

const LevelMode& LevelsController1::mode() const {
    static constexpr LevelMode kMode{PrefKeys::UnlockLevel_Driving_School_Mode,
                                     PrefKeys::CurrentLevelDrivingSchholMode, "Driving School", 5};
    return kMode;
}
