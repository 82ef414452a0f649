/*
 * Sends the app away and back, then steps time across the short delay before AdmobAdManager checks
 * for an app open ad. Each test calls start and run_past_startup first, so the first load has been
 * answered before the return. Results are read from the simulated network's counters, the log, the
 * black screen and the wentToBackground flag.
 */
#include "tests/game/ads/ad_manager_fixture.h"

namespace ad_manager_test {
namespace {

class AppOpen : public AdsScene {
  protected:
    void go_away_and_back() {
        app.go_background();
        app.go_foreground();
    }
};

TEST_F(AppOpen, AReturnShowsTheReadyAdOverHiddenBannersAndRestoresThem) {
    configure([](auto& c) { c.ad_length = 2; });
    start();
    run_past_startup();
    banners->show_placement(BannerAds::Placement::FullAdaptiveTop);
    run(1);
    ASSERT_EQ(visible_banners(), 1);
    go_away_and_back();
    // The check comes between 0.13 and 0.18 s after the return: nothing shows yet here, and the ad
    // is up 0.05 s later.
    run(0.13);
    EXPECT_EQ(shows(AdFormat::AppOpen), 0);
    run(0.05);
    EXPECT_TRUE(black->active_self());
    EXPECT_EQ(shows(AdFormat::AppOpen), 1);
    EXPECT_EQ(visible_banners(), 0);
    EXPECT_TRUE(log.has("Hiding banners for appOpen"));
    // The 2 s ad closes within this run, which brings the banner back and makes the second
    // request, after the one at start-up.
    run(2.1);
    EXPECT_TRUE(log.has("App open ad full screen content closed."));
    EXPECT_FALSE(black->active_self());
    EXPECT_EQ(visible_banners(), 1);
    EXPECT_EQ(requests(AdFormat::AppOpen), 2);
    EXPECT_FALSE(flag("wentToBackground"));
    // Its own trip to the background is not a return of the player.
    run(1);
    EXPECT_EQ(shows(AdFormat::AppOpen), 1);
}

TEST_F(AppOpen, TheGamesOwnFullScreenAdsSuppressTheCheck) {
    start();
    run_past_startup();
    manager->ShowAdmobInterstitialAd();
    run(4);
    EXPECT_TRUE(log.has("intersitial ad closed"));
    EXPECT_EQ(shows(AdFormat::AppOpen), 0);
    // A check that found no ad would have logged this, so its absence means that no check ran.
    EXPECT_FALSE(log.has("App open ad is not ready yet."));
}

TEST_F(AppOpen, TwoReturnsCloseTogetherGiveOneCheck) {
    configure([](auto& c) { c.fill = false; });
    start();
    run_past_startup();
    go_away_and_back();
    run(0.1);
    go_away_and_back();
    run(1);
    EXPECT_EQ(log_count("App open ad is not ready yet."), 1);
    // Without a shown ad the flag stays set.
    EXPECT_TRUE(flag("wentToBackground"));
}

TEST_F(AppOpen, AReturnWhilePausedIsCheckedOnceGameTimeRuns) {
    start();
    run_past_startup();
    engine::Time::set_time_scale(0);
    go_away_and_back();
    // The delay counts game time, so 2 real seconds at scale 0 do not use it up.
    run(2);
    EXPECT_EQ(shows(AdFormat::AppOpen), 0);
    engine::Time::set_time_scale(1);
    run(0.2);
    EXPECT_EQ(shows(AdFormat::AppOpen), 1);
}

TEST_F(AppOpen, SwitchedOffOrStoppedNothingIsScheduled) {
    for (const bool stop : {false, true}) {
        adnet::AdNetwork::instance().reset();
        start([stop](AdmobAdManager& m) {
            // Each pass blocks by one switch alone: first showAppOpenAd is off, then it is on but
            // stopShowingAds is set.
            m.showAppOpenAd = stop;
            m.stopShowingAds = stop;
        });
        run_past_startup();
        go_away_and_back();
        EXPECT_FALSE(manager->is_scheduled("DelayInAppOpen"));
        EXPECT_FALSE(flag("wentToBackground"));
        run(1);
        EXPECT_EQ(shows(AdFormat::AppOpen), 0);
    }
}

TEST_F(AppOpen, NotReadyRequestsAgainAndAFailedShowLeavesTheBannersAlone) {
    start();
    run_past_startup();
    banners->show_placement(BannerAds::Placement::Top);
    run(1);
    // Set after the first ad has loaded, so the show fails and not the load.
    configure([](auto& c) { c.fail_show = true; });
    go_away_and_back();
    run(0.3);
    EXPECT_TRUE(log.has("App open ad failed to open full screen content with error : "));
    EXPECT_FALSE(black->active_self());
    EXPECT_EQ(visible_banners(), 1);
    EXPECT_EQ(requests(AdFormat::AppOpen), 2);
}

}  // namespace
}  // namespace ad_manager_test
