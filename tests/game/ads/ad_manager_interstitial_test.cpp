/*
 * Follows an interstitial from its request through the optional loading panel to its show, close
 * and next request. With showLoadingAdsPanel set, a show call freezes game time and waits 2 real
 * seconds before it looks for a ready ad; without it the ad is tried at once. Whether the ad
 * closes, fails or is missing, the panel must go, the time scale must return and a new ad must be
 * requested. The tests therefore step time to just before and just after the 2 s mark.
 */
#include "tests/game/ads/ad_manager_fixture.h"

namespace ad_manager_test {
namespace {

using Interstitial = AdsScene;

TEST_F(Interstitial, TheLoadingPanelFreezesTheGameForTwoRealSecondsAroundAReadyAd) {
    configure([](auto& c) { c.ad_length = 3; });
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    // A scale other than 1 tells a restored value from one merely reset to 1.
    engine::Time::set_time_scale(0.5f);
    CallAds::instance->Show_intercetial();
    EXPECT_TRUE(loading->active_self());
    EXPECT_EQ(engine::Time::time_scale(), 0);
    run(1.95);
    EXPECT_EQ(shows(AdFormat::Interstitial), 0);
    run(0.1);
    EXPECT_EQ(shows(AdFormat::Interstitial), 1);
    EXPECT_TRUE(log.has("Intersitial ad opened"));
    EXPECT_EQ(engine::Time::time_scale(), 0);
    EXPECT_TRUE(loading->active_self());
    // The ad opened about 2 s after the call and lasts 3 s, so it closes near 5 s, just inside
    // this run's end at 5.05 s.
    run(3);
    EXPECT_TRUE(log.has("intersitial ad closed"));
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.5f);
    EXPECT_FALSE(loading->active_self());
    EXPECT_EQ(requests(AdFormat::Interstitial), 2);
}

TEST_F(Interstitial, NothingReadyRestoresTheGameAndRequestsAgain) {
    configure([](auto& c) { c.fill = false; });
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    EXPECT_TRUE(log.has("interstitial ad failed to load an ad with error : "));
    EXPECT_FALSE(flag("isLoadingIntersitialAd"));
    manager->ShowAdmobInterstitialAd();
    run(1.9);
    EXPECT_TRUE(loading->active_self());
    // Still the start-up request: the failed load is not retried by itself, only when the wait
    // ends with nothing ready.
    EXPECT_EQ(requests(AdFormat::Interstitial), 1);
    run(0.2);
    EXPECT_FALSE(loading->active_self());
    EXPECT_EQ(engine::Time::time_scale(), 1);
    EXPECT_EQ(requests(AdFormat::Interstitial), 2);
}

TEST_F(Interstitial, WithoutThePanelAReadyAdShowsAtOnceAndTheGameRunsOn) {
    start();
    run_past_startup();
    manager->ShowAdmobInterstitialAd();
    EXPECT_EQ(engine::Time::time_scale(), 1);
    run(0.05);
    EXPECT_EQ(shows(AdFormat::Interstitial), 1);
    EXPECT_FALSE(flag("isLoadingIntersitialAd"));
}

TEST_F(Interstitial, AFailedShowRestoresTheGameAndRequestsAgain) {
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    // The ad is already loaded, so this makes the show fail after the 2 s wait.
    configure([](auto& c) { c.fail_show = true; });
    manager->ShowAdmobInterstitialAd();
    run(2.2);
    EXPECT_TRUE(log.has("fail To load"));
    EXPECT_TRUE(log.has("intersitial ad fail to load"));
    EXPECT_FALSE(loading->active_self());
    EXPECT_EQ(engine::Time::time_scale(), 1);
    EXPECT_EQ(requests(AdFormat::Interstitial), 2);
}

TEST_F(Interstitial, ASecondLoadWhileOneIsPendingOrReadyAsksForNothing) {
    start();
    run(0.6);
    manager->LoadInterstitialAd();
    EXPECT_EQ(requests(AdFormat::Interstitial), 1);
    run(1);
    // The flag stays true after the load has been answered, so it covers a ready ad as well as a
    // pending one and holds back a second request. A show or a failed load clears it.
    EXPECT_TRUE(flag("isLoadingIntersitialAd"));
    manager->LoadInterstitialAd();
    EXPECT_EQ(requests(AdFormat::Interstitial), 1);
    EXPECT_EQ(log_count("loading intersitial ad"), 1);
}

TEST_F(Interstitial, AnExpiredAdTakesTheNotReadyPathAndMakesWayForAFreshOne) {
    configure([](auto& c) { c.expiry = 5; });
    start();
    run_past_startup();
    // The ad loaded about 1 s in is now some 6 s old, past its expiry of 5.
    run(6);
    manager->ShowAdmobInterstitialAd();
    run(0.1);
    EXPECT_EQ(shows(AdFormat::Interstitial), 0);
    EXPECT_EQ(requests(AdFormat::Interstitial), 2);
    EXPECT_EQ(adnet::AdNetwork::instance().destroys(AdFormat::Interstitial), 1);
    run(0.5);
    manager->ShowAdmobInterstitialAd();
    run(0.1);
    EXPECT_EQ(shows(AdFormat::Interstitial), 1);
}

TEST_F(Interstitial, StopShowingAdsShowsNothing) {
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    // Set only now, with an ad loaded, so the show call itself has to honour the flag.
    manager->stopShowingAds = true;
    CallAds::instance->Show_intercetial();
    EXPECT_FALSE(loading->active_self());
    run(3);
    EXPECT_EQ(adnet::AdNetwork::instance().show_attempts(AdFormat::Interstitial), 0);
}

}  // namespace
}  // namespace ad_manager_test
