#pragma once
// What the game's scene tests share: an Application's options over the
// fixture scenes and the shipped content, and a fresh simulated ad network
// with no ad components left from an earlier test.

#include <filesystem>

#include "engine/app/application.h"
#include "engine/core/main_thread_queue.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/CallAds.h"
#include "packages/adnet/ad_network.h"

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

}  // namespace gametest
