#pragma once
// The shipped main menu over the shared game-scene base: the menu as the
// player reaches it, and the launch with the persistent ad components first,
// which open the menu themselves.

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/CallAds.h"
#include "game/shell/MenuController.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SoundController.h"
#include "packages/adnet/ad_network.h"
#include "packages/vehicle/vehicle_settings.h"
#include "tests/support/game_scene.h"

namespace menu_test {

class MenuApp : public gametest::GameScene {
  protected:
    // The menu as the player reaches it: loaded, started, one frame on.
    void load_menu() {
        load("MainMenu");
        frame();
    }

    // The menu of a player who has claimed the welcome panel: the menu canvas is up.
    void load_claimed_menu() {
        prefs().set_int(PrefKeys::claim, 1);
        load_menu();
    }

    // The ad components of the start-up scene, which open the menu 4 s after
    // the network has started.
    void launch_with_ads() {
        auto scene = std::make_unique<engine::Scene>("Menu Ads Start");
        engine::GameObject* ads = scene->create_object("Ads");
        auto* manager = ads->add_component<AdmobAdManager>();
        ads->add_component<BannerAds>()->admobBannerIds = {AdmobAdManager::kTestBannerId};
        ads->add_component<CallAds>();
        for (const char* name : {"BlackScreen", "LoadingAdPanel", "RewardPanel", "FailPanel"}) {
            engine::GameObject* o = scene->create_object(name, ads);
            o->set_active(false);
        }
        manager->blackScreen = ads->find_child("BlackScreen");
        manager->loadingAdPanel = ads->find_child("LoadingAdPanel");
        manager->rewardGarentedPanel = ads->find_child("RewardPanel");
        manager->failToLoadAdPanel = ads->find_child("FailPanel");
        manager->nextSceneName = "MainMenu";
        go_live(std::move(scene));
        run_until_scene("MainMenu", 10);
        frame();
    }

    MenuController& menu() {
        MenuController* m = MenuController::instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
};

inline const std::string kCanvas = "/Menu Canvas";
inline const std::string kMainPanel = kCanvas + "/MainMenuPanel";
inline const std::string kModePanel = kCanvas + "/ModePanel";
inline const std::string kPlayersPanel = kCanvas + "/PlayersPanel";

}  // namespace menu_test
