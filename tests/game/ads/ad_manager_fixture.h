#pragma once
// A start-up scene built in code: the persistent ad components with the four
// panels the manager needs, on a fresh simulated network, inside a headless
// Application ticked at 1/60 s (so background and foreground notices reach
// the components as on a phone).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/headless_platform.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/CallAds.h"
#include "packages/adnet/ad_network.h"
#include "tests/support/game_test_app.h"

namespace ad_manager_test {

using adnet::AdFormat;

using gametest::app_options;

class AdsScene : public ::testing::Test {
  protected:
    AdsScene() { gametest::reset_ads(); }
    ~AdsScene() override { adnet::AdNetwork::instance().reset(); }

    // The scene goes live with the manager set up by `configure` first, as
    // content would have it.
    // A second start replaces the first one's persistent ad object.
    AdmobAdManager& start(const std::function<void(AdmobAdManager&)>& configure = {}) {
        if (manager) {
            app.world().destroy(&manager->game_object());
            gametest::forget_ad_components();
        }
        auto scene = std::make_unique<engine::Scene>("Ads Start");
        auto panel = [&](const char* name) {
            engine::GameObject* o = scene->create_object(name);
            o->set_active(false);
            return o;
        };
        black = panel("BlackScreen");
        loading = panel("LoadingAdPanel");
        reward = panel("RewardPanel");
        fail = panel("FailPanel");
        engine::GameObject* ads = scene->create_object("Ads");
        manager = ads->add_component<AdmobAdManager>();
        banners = ads->add_component<BannerAds>();
        facade = ads->add_component<CallAds>();
        manager->blackScreen = black;
        manager->loadingAdPanel = loading;
        manager->rewardGarentedPanel = reward;
        manager->failToLoadAdPanel = fail;
        manager->nextSceneName = "Empty";
        manager->showAppOpenAd = true;
        manager->wantToShowVideoAd = true;
        manager->wantToShowRewardedInterstitialAd = true;
        if (configure) configure(*manager);
        app.world().activate_scene(std::move(scene));
        return *manager;
    }

    void configure(const std::function<void(adnet::NetworkConfig&)>& change) {
        adnet::AdNetwork::instance().configure(change);
    }
    void run(double seconds) { app.run_for(seconds); }
    // Start-up done: the network has answered and every first request is back.
    void run_past_startup() { run(1.2); }

    static int requests(AdFormat f) { return adnet::AdNetwork::instance().requests(f); }
    static int shows(AdFormat f) { return adnet::AdNetwork::instance().shows(f); }
    static int visible_banners() { return adnet::AdNetwork::instance().visible_banners(); }
    int log_count(const std::string& text) const {
        const auto lines = log.lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const auto& l) { return l.text == text; }));
    }
    // A value of the component read the way the console reads it.
    engine::Value read(const char* field) const {
        const engine::FieldInfo* f = engine::class_of<AdmobAdManager>().find_field(field);
        if (!f) return {};
        if (f->get) return f->get(manager);
        return engine::read_value(f->address(manager), *f->type);
    }
    bool flag(const char* field) const { return std::get<bool>(read(field)); }

    engine::LogCapture log;
    cargame::TempFolder save{"cargame-ads-test-"};
    engine::Application app{app_options(save.path()), std::make_unique<engine::HeadlessPlatform>()};
    AdmobAdManager* manager = nullptr;
    BannerAds* banners = nullptr;
    CallAds* facade = nullptr;
    engine::GameObject* black = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* reward = nullptr;
    engine::GameObject* fail = nullptr;
};

}  // namespace ad_manager_test
