#pragma once
// The three modes as the autopilot's scene tests drive them: each mode's
// facts (scene, level keys, level count, from the game's own rows), the
// object shown under the level's root once the car is in its bay, and the
// game seconds from the load within which the car parks, cut-scene included.

#include "game/shell/GameModes.h"

namespace gametest {

struct AutopilotMode {
    const char* label;
    const ModeFacts& facts;
    const char* parked;
    double bound;
};

inline constexpr AutopilotMode kCityMode{"City", GameModes::City, "/Bay/Park/Success", 240};
inline constexpr AutopilotMode kSchoolMode{"School", GameModes::School, "/Bay/Park/Success", 120};
inline constexpr AutopilotMode kParkingMode{"Parking", GameModes::Parking, "/Park/Success", 60};

// The completion pays 6 s after the car parks.
inline constexpr double kUntilPaid = 7;

}  // namespace gametest
