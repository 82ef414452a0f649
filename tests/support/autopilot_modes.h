#pragma once
// The three modes as the autopilot's scene tests drive them: each mode's
// scene, the keys of its current and unlocked level, the object shown under
// the level's root once the car is in its bay, and the game seconds from the
// load within which the car parks, cut-scene included.

namespace gametest {

struct AutopilotMode {
    const char* label;
    const char* scene;
    const char* level_key;
    const char* unlock_key;
    const char* parked;
    int levels;
    double bound;
};

inline constexpr AutopilotMode kCityMode{
    "City", "Driving", "CurrentLevelDriving_car", "UnlockLevel_Driving_car", "/Bay/Park/Success",
    5,      240};
inline constexpr AutopilotMode kSchoolMode{"School",
                                           "Driving School",
                                           "CurrentLevelDrivingSchholMode",
                                           "UnlockLevel_Driving_School_Mode",
                                           "/Bay/Park/Success",
                                           5,
                                           120};
inline constexpr AutopilotMode kParkingMode{
    "Parking", "Parking", "CurrentLevelParkingMode", "UnlockLevelParkingMode", "/Park/Success",
    10,        60};

// The completion pays 6 s after the car parks.
inline constexpr double kUntilPaid = 7;

}  // namespace gametest
