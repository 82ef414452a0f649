#pragma once
// The level scenes the benchmarks drive through: the five city levels of
// "Driving", the quick-play "City" and the free-roam "Free". Each level is
// played with the car its committed console drive uses (level N with car N),
// so the five cars are all in the figures.

#include <array>
#include <optional>
#include <string>

#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "packages/vehicle/vehicle_controller.h"

namespace bench {

struct LevelScene {
    std::string label;  // the benchmark's name
    std::string scene;
    std::optional<int> level;  // the stored city level; none for free roam
    int car = 0;
};

inline const std::array<LevelScene, 7>& level_scenes() {
    static const std::array<LevelScene, 7> all = {{{"Driving0", "Driving", 0, 0},
                                                   {"Driving1", "Driving", 1, 1},
                                                   {"Driving2", "Driving", 2, 2},
                                                   {"Driving3", "Driving", 3, 3},
                                                   {"Driving4", "Driving", 4, 4},
                                                   {"City", "City", 0, 0},
                                                   {"Free", "Free", std::nullopt, 0}}};
    return all;
}

// What the scene's manager reads at its start: the level to show and the car to place.
inline void choose_level(engine::Application& app, const LevelScene& level) {
    if (level.level) app.prefs().set_int(PrefKeys::CurrentLevelDriving_car, *level.level);
    PlayerSelectionController::currentPlayer = level.car;
}

// The speed the driven car is held to: about 70 m in 600 frames from a
// standing start. The streets ahead of the starts run straight for well over
// that (160 m for the window's 960 frames with warm-up and split).
inline constexpr float kDrivingSpeed = 30;  // km/h

// Once the manager has placed the car: full throttle straight ahead, at
// kDrivingSpeed at most. Returns the car, or nullptr when none is active.
inline vehicle::VehicleController* drive_active_car() {
    vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    if (!car) return nullptr;
    car->set_max_speed(kDrivingSpeed);
    car->set_throttle(1);
    car->set_steer(0);
    return car;
}

}  // namespace bench
