#pragma once
// What the game's scene tests share: an Application's options over the
// fixture scenes and the shipped content, and the reset of the state the
// game keeps outside its scenes (singletons, static fields, the simulated
// services), so no test sees what an earlier one left.

#include <filesystem>

#include "engine/app/application.h"
#include "engine/core/main_thread_queue.h"
#include "engine/input/input.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/CallAds.h"
#include "game/customise/customise_types.h"
#include "game/shell/ABC.h"
#include "game/shell/MenuController.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/SoundController.h"
#include "packages/adnet/ad_network.h"
#include "packages/analytics/analytics.h"
#include "packages/rewards/reward_clock.h"
#include "packages/vehicle/vehicle_settings.h"

namespace gametest {

inline engine::AppOptions app_options(const std::filesystem::path& save_dir) {
    engine::AppOptions o;
    o.save_dir = save_dir;
    const std::filesystem::path source(CARGAME_SOURCE_DIR);
    o.content_roots = {source / "tests" / "fixtures", source / "content"};
    return o;
}

inline void forget_ad_components() {
    AdmobAdManager::instance = nullptr;
    BannerAds::instance = nullptr;
    CallAds::instance = nullptr;
}

inline void reset_ads() {
    adnet::AdNetwork::instance().reset();
    engine::MainThreadQueue::instance().clear();
    forget_ad_components();
}

// Every static the game and its packages keep across scenes, as a fresh
// launch finds it. The rewards' instances need nothing: their components
// clear them when they go.
inline void reset_game_singletons() {
    reset_ads();
    AdmobAdManager::rewardState.clear();
    MenuController::_instance = nullptr;
    SoundController::Instance = nullptr;
    SoundController::isMusic = false;
    SoundController::isSound = false;
    ABC::instance = nullptr;
    PlayerSelectionController::currentPlayer = 0;
    vehicle::VehicleSettings::set_control_scheme(vehicle::VehicleSettings::kTouchButtons);
    engine::Input::current().clear();
    analytics::Analytics::reset();
    rewards::RewardClock::set_current(nullptr);
    reset_customise_statics();
}

}  // namespace gametest
