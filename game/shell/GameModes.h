#pragma once
// Each mode's facts, read by both the menu's level panels and the mode's own
// manager: the scene it plays in, the keys of its stored level and highest
// open level, how many levels its scene holds and where the best stars of
// each level are kept.

#include <cstdint>

#include "game/shell/PrefKeys.h"

struct ModeFacts {
    const char* scene;
    const char* current_key;  // the level chosen; nullptr: one map, level 0
    const char* unlock_key;   // the highest open level; nullptr without levels
    int32_t level_count;
    const char* stars_key;  // the prefix of the best stars per level; nullptr without levels
};

struct GameModes {
    static constexpr ModeFacts Parking{"Parking", PrefKeys::CurrentLevelParkingMode,
                                       PrefKeys::UnlockLevelParkingMode, 10,
                                       PrefKeys::ParkingStars};
    static constexpr ModeFacts School{"Driving School", PrefKeys::CurrentLevelDrivingSchholMode,
                                      PrefKeys::UnlockLevel_Driving_School_Mode, 5,
                                      PrefKeys::SchoolStars};
    static constexpr ModeFacts City{"Driving", PrefKeys::CurrentLevelDriving_car,
                                    PrefKeys::UnlockLevel_Driving_car, 5, PrefKeys::DrivingStars};
    static constexpr ModeFacts Free{"Free", nullptr, nullptr, 1, nullptr};
};
