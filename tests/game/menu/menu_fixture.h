#pragma once
// The shipped main menu inside a headless Application ticked at 1/60 s, with
// the helpers the menu tests share: objects by path, button presses as the
// player makes them, and the store. With `with_ads` the persistent ad
// components come first and open the menu themselves, as at launch.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/value_type.h"
#include "engine/ui/button.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/CallAds.h"
#include "game/shell/ABC.h"
#include "game/shell/MenuController.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/SoundController.h"
#include "game/shell/menu_types.h"
#include "game/shell/showroom_types.h"
#include "game/shell/sound_types.h"
#include "game/shell/startup_types.h"
#include "packages/adnet/ad_network.h"
#include "packages/vehicle/vehicle_settings.h"
#include "tests/support/game_test_app.h"

namespace menu_test {

inline constexpr double kFrame = 1.0 / 60.0;

using gametest::app_options;

// Every class the menu scene names, whether or not the game's own list has it yet.
inline void register_menu_scene_types() {
    cargame::register_game_types();
    register_menu_types();
    register_showroom_types();
    register_startup_types();
    register_sound_types();
}

class MenuApp : public ::testing::Test {
  protected:
    MenuApp() {
        gametest::reset_ads();
        MenuController::_instance = nullptr;
        SoundController::Instance = nullptr;
        ABC::instance = nullptr;
        PlayerSelectionController::currentPlayer = 0;
        vehicle::VehicleSettings::set_control_scheme(vehicle::VehicleSettings::kTouchButtons);
        register_menu_scene_types();
        app.load_content();
    }
    ~MenuApp() override { adnet::AdNetwork::instance().reset(); }

    // The menu as the player reaches it: loaded, started, one frame on.
    void load_menu() {
        app.world().scenes().load_scene("MainMenu");
        app.tick(kFrame);
        app.tick(kFrame);
        ASSERT_EQ(scene_name(), "MainMenu");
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
        app.world().activate_scene(std::move(scene));
        run_until([this] { return scene_name() == "MainMenu"; }, 10);
        app.tick(kFrame);
    }

    std::string scene_name() { return app.world().active_scene().name(); }
    void run(double seconds) { app.run_for(seconds); }
    // Runs frames until `done` holds; false when `limit` seconds pass first.
    template <class Pred>
    bool run_until(Pred done, double limit) {
        for (double t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            app.tick(kFrame);
        }
        return done();
    }

    engine::GameObject* obj(const std::string& path) { return app.world().find_path(path); }
    bool active(const std::string& path) {
        engine::GameObject* o = obj(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->active_self();
    }
    void set_active(const std::string& path, bool on) {
        engine::GameObject* o = obj(path);
        ASSERT_NE(o, nullptr) << path;
        o->set_active(on);
    }
    template <class T>
    T* component(const std::string& path) {
        engine::GameObject* o = obj(path);
        return o ? o->get_component<T>() : nullptr;
    }
    // A press of the player: only a button they can reach does anything.
    void click(const std::string& path) {
        auto* button = component<engine::Button>(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->can_click()) << path << " cannot be pressed";
        button->click();
    }
    bool usable(const std::string& path) {
        auto* button = component<engine::Button>(path);
        EXPECT_NE(button, nullptr) << path;
        return button && button->interactable();
    }

    MenuController& menu() {
        MenuController* m = MenuController::instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    engine::Prefs& prefs() { return app.prefs(); }

    cargame::TempFolder save{"cargame-menu-test-"};
    engine::Application app{app_options(save.path()), std::make_unique<engine::HeadlessPlatform>()};
};

// A registered int field of a component, private ones included, read as the
// console reads it.
inline int32_t int_field(engine::Component& c, const char* name) {
    const engine::FieldInfo* f = c.class_info().find_field(name);
    EXPECT_NE(f, nullptr) << name;
    if (!f) return 0;
    const engine::Value v = engine::read_value(f->address(&c), *f->type);
    return std::get<int32_t>(v);
}

// Runs the operation registered under `name`, as a button binding would.
inline void call_op(engine::Component& c, const char* name, engine::OpArg arg = {}) {
    const engine::OpInfo* op = c.class_info().find_op(name);
    ASSERT_NE(op, nullptr) << name;
    op->invoke(&c, arg);
}

inline const std::string kCanvas = "/Menu Canvas";
inline const std::string kMainPanel = kCanvas + "/MainMenuPanel";
inline const std::string kModePanel = kCanvas + "/ModePanel";
inline const std::string kPlayersPanel = kCanvas + "/PlayersPanel";

}  // namespace menu_test
