/*
 * Each operation here looks up BannerAds or AdmobAdManager afresh through its static instance, so
 * no pointer to either is kept between calls. When the one it needs is absent, the operation logs
 * an error and returns without asking for anything. start() publishes this component as the
 * instance that ask() reads, so a call through ask() before then is dropped with no log. A show
 * names a single placement while a hide names a whole group, so the two halves of a pair must be
 * changed together.
 */
#include "game/ads/CallAds.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/BannerAds.h"

void CallAds::describe(engine::TypeInfo<CallAds>& t) {
    t.static_field("instance", &CallAds::instance);
    t.op("Show_Top_Banners", &CallAds::Show_Top_Banners);
    t.op("hide_Top_Banners", &CallAds::hide_Top_Banners);
    t.op("Show_Bottom_Banner", &CallAds::Show_Bottom_Banner);
    t.op("Hide_Bottom_Banner", &CallAds::Hide_Bottom_Banner);
    t.op("Show_Double_banners", &CallAds::Show_Double_banners);
    t.op("Hide_Double_banners", &CallAds::Hide_Double_banners);
    t.op("Show_intercetial", &CallAds::Show_intercetial);
}

void CallAds::start() {
    instance = this;
    // Keeping the game object through scene loads lets later scenes reach the same facade through
    // instance.
    engine::keep_across_loads(&game_object());
}

// The operation name goes only into the log text, as in "CallAds.Show_Top_Banners: there is no
// BannerAds instance...". Callers must test the result for null.
BannerAds* CallAds::banner_ads(const char* operation) {
    BannerAds* ads = BannerAds::instance.get();
    if (!ads)
        engine::Log::error(std::string("CallAds.") + operation +
                           ": there is no BannerAds instance to show or hide banners");
    return ads;
}

void CallAds::Show_Top_Banners() {
    if (BannerAds* ads = banner_ads("Show_Top_Banners"))
        ads->show_placement(BannerAds::Placement::FullAdaptiveTop);
}

void CallAds::hide_Top_Banners() {
    if (BannerAds* ads = banner_ads("hide_Top_Banners")) ads->hide_group(BannerAds::HideGroup::Top);
}

void CallAds::Show_Bottom_Banner() {
    if (BannerAds* ads = banner_ads("Show_Bottom_Banner"))
        ads->show_placement(BannerAds::Placement::RectangleBottomLeft);
}

void CallAds::Hide_Bottom_Banner() {
    if (BannerAds* ads = banner_ads("Hide_Bottom_Banner"))
        ads->hide_group(BannerAds::HideGroup::BottomLeft);
}

void CallAds::Show_Double_banners() {
    // One lookup serves both corners, so a missing BannerAds logs one error and not two.
    if (BannerAds* ads = banner_ads("Show_Double_banners")) {
        ads->show_placement(BannerAds::Placement::TopLeft);
        ads->show_placement(BannerAds::Placement::TopRight);
    }
}

void CallAds::Hide_Double_banners() {
    if (BannerAds* ads = banner_ads("Hide_Double_banners")) {
        ads->hide_group(BannerAds::HideGroup::TopLeft);
        ads->hide_group(BannerAds::HideGroup::TopRight);
    }
}

void CallAds::Show_intercetial() {
    AdmobAdManager* manager = AdmobAdManager::instance.get();
    if (!manager) {
        engine::Log::error(
            "CallAds.Show_intercetial: there is no AdmobAdManager instance to show the "
            "interstitial");
        return;
    }
    manager->ShowAdmobInterstitialAd();
}
