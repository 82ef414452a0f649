#pragma once
// The level scenes the benchmarks drive through: the five city levels of
// "Driving", the quick-play "City", the free-roam "Free", the five lessons of
// "Driving School" and the ten parking challenges of "Parking". Each level is
// played with the car its committed console drive uses (level N with car N,
// challenge N with car N % 5), so the five cars are all in the figures.

#include <optional>
#include <string>
#include <vector>

#include "bench/PaceKeeper.h"
#include "engine/app/application.h"
#include "engine/core/prefs.h"
#include "game/modes/Driving_School_Manager.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "packages/vehicle/vehicle_controller.h"

namespace bench {

struct LevelScene {
    std::string label;  // the benchmark's name
    std::string scene;
    std::optional<int> level;  // the stored level; none for free roam
    int car = 0;
    // The car is held to this speed, straight ahead (backwards when
    // negative): about 70 m in 600 frames from a standing start in the
    // towns, whose streets run straight for well over that (160 m for the
    // window's 960 frames with warm-up and split); parking pace in the car
    // park, along the aisle or the lane the challenge starts in, or back
    // from a start that faces straight into its bay.
    float kmh = 30;
    // Game seconds run before the car drives: a driving school lesson's
    // cut-scene, while the car is put away.
    double lead_in = 0;

    const char* level_key() const {
        if (scene == "Parking") return PrefKeys::CurrentLevelParkingMode;
        if (scene == "Driving School") return PrefKeys::CurrentLevelDrivingSchholMode;
        return PrefKeys::CurrentLevelDriving_car;
    }
};

// A lesson's route runs straight on from its start past its bay at 90 m at
// the least; at this pace the window's 960 frames stop short of it.
inline constexpr float kLessonPace = 18;

inline constexpr float kParkingPace = 8;

inline const std::vector<LevelScene>& level_scenes() {
    static const std::vector<LevelScene> all = [] {
        std::vector<LevelScene> out;
        for (int k = 0; k < 5; ++k) out.push_back({"Driving" + std::to_string(k), "Driving", k, k});
        out.push_back({"City", "City", 0, 0});
        out.push_back({"Free", "Free", std::nullopt, 0});
        for (int k = 0; k < 5; ++k)
            out.push_back({"School" + std::to_string(k), "Driving School", k, k, kLessonPace,
                           Driving_School_Manager::kCutSceneSeconds[static_cast<size_t>(k)] + 0.1});
        for (int k = 0; k < 10; ++k) {
            const bool faces_its_bay = k == 0 || k == 5;
            // Backing away from a bay ahead, slower: the car park ends behind.
            out.push_back({"Parking" + std::to_string(k), "Parking", k, k % 5,
                           faces_its_bay ? -kParkingPace / 2 : kParkingPace});
        }
        return out;
    }();
    return all;
}

// What the scene's manager reads at its start: the level to show and the car to place.
inline void choose_level(engine::Application& app, const LevelScene& level) {
    if (level.level) app.prefs().set_int(level.level_key(), *level.level);
    PlayerSelectionController::currentPlayer = level.car;
}

// Once the manager has placed the car: straight ahead (or back) on full
// throttle up to the level's speed, held there by a PaceKeeper on the car.
// Returns the car, or nullptr when none is active.
inline vehicle::VehicleController* drive_active_car(const LevelScene& level) {
    vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    if (!car) return nullptr;
    auto* pace = car->game_object().add_component<PaceKeeper>();
    pace->kmh = level.kmh;
    pace->car = car;
    car->set_steer(0);
    return car;
}

}  // namespace bench
