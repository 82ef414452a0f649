/*
 * Covers the rewarded and the rewarded interstitial ad: which goes first, when the reward and fail
 * panels appear, when the game unfreezes and when the next ad is requested. The two formats follow
 * different rules. A rewarded ad keeps the game frozen until it closes and is requested again
 * after a close or a failed show. A rewarded interstitial releases the game at its impression and
 * is requested again only after a later show call finds nothing ready.
 */
#include "tests/game/ads/ad_manager_fixture.h"

namespace ad_manager_test {
namespace {

class Rewarded : public AdsScene {
  protected:
    void SetUp() override {
        // Gives the tests a 2 s ad; a test's own configure call then changes further settings on
        // top of this.
        configure([](auto& c) { c.ad_length = 2; });
    }
    int attempts(AdFormat f) const { return adnet::AdNetwork::instance().show_attempts(f); }
};

TEST_F(Rewarded, BothReadyTheRewardedAdGoesFirstAndRewards) {
    start();
    run_past_startup();
    // Both ads are loaded, so the order of choice decides; the rewarded interstitial is left
    // unused.
    manager->Show_RewardedVideoAd_RewardedIntersitialAd();
    run(0.1);
    EXPECT_EQ(shows(AdFormat::Rewarded), 1);
    EXPECT_EQ(shows(AdFormat::RewardedInterstitial), 0);
    run(2);
    EXPECT_TRUE(log.has("Rewarding User"));
    EXPECT_TRUE(log.has("Rewarded ad rewarded the user. Type: coins, amount: 10."));
    EXPECT_TRUE(reward->active_self());
    EXPECT_FALSE(fail->active_self());
    EXPECT_TRUE(log.has("Rewarded ad full screen content closed."));
    EXPECT_EQ(requests(AdFormat::Rewarded), 2);
}

TEST_F(Rewarded, NeitherReadyChangesNothing) {
    configure([](auto& c) { c.fill = false; });
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    // Drops the start-up load errors, so that the empty log below speaks for the show call alone.
    log.clear();
    manager->Show_RewardedVideoAd_RewardedIntersitialAd();
    run(3);
    // The combined call looks for a ready ad before it does anything visible: no freeze, no
    // loading panel and no fail panel, unlike the single-format calls, which raise the fail panel
    // on a miss.
    EXPECT_FALSE(loading->active_self() || reward->active_self() || fail->active_self());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(attempts(AdFormat::Rewarded) + attempts(AdFormat::RewardedInterstitial), 0);
}

TEST_F(Rewarded, TheRewardedInterstitialRewardsBeforeOrAfterItsClose) {
    for (const bool after_close : {false, true}) {
        adnet::AdNetwork::instance().reset();
        // The length is given again because the reset above comes after SetUp.
        configure([after_close](auto& c) {
            c.ad_length = 2;
            c.reward_after_close = after_close;
        });
        start();
        run_past_startup();
        manager->ShowRewardedInterstitialAd();
        // Covers the 2 s ad and the reward on either side of its close, so both orders must end
        // with the same panel.
        run(2.1);
        EXPECT_TRUE(reward->active_self()) << after_close;
        EXPECT_TRUE(
            log.has("Rewarded interstitial ad rewarded the user. Type: coins, amount: 10."));
        EXPECT_FALSE(flag("isLoadedRewardedIntersitialAd"));
        reward->set_active(false);
    }
}

TEST_F(Rewarded, ARewardedAdClosedEarlyShowsNoPanelButRestoresAndRequests) {
    // The ad runs and closes but gives no reward. That is not a failure, so neither panel may
    // appear.
    configure([](auto& c) { c.grant_reward = false; });
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    manager->ShowRewardedVideoAd();
    // The loading panel takes 2 s and the ad another 2 s. The game is still frozen here, with the
    // ad on screen, and is released near 4 s, before the next run ends at 4.1 s.
    run(2.1);
    EXPECT_EQ(engine::Time::time_scale(), 0);
    EXPECT_EQ(shows(AdFormat::Rewarded), 1);
    run(2);
    EXPECT_FALSE(reward->active_self());
    EXPECT_FALSE(fail->active_self());
    EXPECT_EQ(engine::Time::time_scale(), 1);
    EXPECT_EQ(requests(AdFormat::Rewarded), 2);
}

TEST_F(Rewarded, TheRewardedInterstitialUnfreezesAtItsImpression) {
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    manager->ShowRewardedInterstitialAd();
    EXPECT_EQ(engine::Time::time_scale(), 0);
    // Just past the 2 s panel wait, with nearly the whole ad still to play, the time scale is
    // already back at 1.
    run(2.05);
    EXPECT_EQ(shows(AdFormat::RewardedInterstitial), 1);
    EXPECT_EQ(engine::Time::time_scale(), 1);
    EXPECT_TRUE(log.has("Rewarded interstitial ad recorded an impression."));
}

TEST_F(Rewarded, EachMissedRewardedInterstitialShowCountsAndRequestsOneSecondLater) {
    start();
    run_past_startup();
    manager->ShowRewardedInterstitialAd();
    // The 2 s ad is over by now and no new request has followed its close.
    run(2.5);
    ASSERT_EQ(requests(AdFormat::RewardedInterstitial), 1);
    // Spent: the next attempt finds nothing ready.
    manager->ShowRewardedInterstitialAd();
    EXPECT_TRUE(fail->active_self());
    EXPECT_EQ(std::get<int32_t>(read("retryAttemptRewarded")), 1);
    // The request is due 1 s after the miss: absent at 0.9 s, made by 1.1 s.
    run(0.9);
    EXPECT_EQ(requests(AdFormat::RewardedInterstitial), 1);
    run(0.2);
    EXPECT_EQ(requests(AdFormat::RewardedInterstitial), 2);
    EXPECT_TRUE(flag("isLoadingRewardedINtersitialAd"));
    // A second miss while that request is pending: counted, but no second request.
    manager->ShowRewardedInterstitialAd();
    // Long enough for the second miss's own 1 s delay to end, so a request from it would have been
    // counted.
    run(1.1);
    EXPECT_EQ(std::get<int32_t>(read("retryAttemptRewarded")), 2);
    EXPECT_EQ(requests(AdFormat::RewardedInterstitial), 2);
}

TEST_F(Rewarded, AFailedShowGivesTheFailPanel) {
    start();
    run_past_startup();
    // Both ads are loaded by now, so their shows fail and not their loads.
    configure([](auto& c) { c.fail_show = true; });
    manager->ShowRewardedVideoAd();
    run(0.1);
    EXPECT_TRUE(fail->active_self());
    EXPECT_TRUE(log.has(engine::LogLevel::Error,
                        "Rewarded ad failed to open full screen content with error : "));
    EXPECT_EQ(requests(AdFormat::Rewarded), 2);
    manager->ShowRewardedInterstitialAd();
    run(0.1);
    EXPECT_TRUE(
        log.has(engine::LogLevel::Error,
                "Rewarded interstitial ad failed to open full screen content with error : "));
    // Only the start-up request: a failed show of this format asks for no replacement, while the
    // rewarded ad above asked at once.
    EXPECT_EQ(requests(AdFormat::RewardedInterstitial), 1);
}

TEST_F(Rewarded, UnwantedFormatsAreNeverRequestedOrShown) {
    start([](AdmobAdManager& m) {
        m.wantToShowVideoAd = false;
        m.wantToShowRewardedInterstitialAd = false;
    });
    run_past_startup();
    manager->ShowRewardedVideoAd();
    manager->LoadRewardedAd();
    manager->LoadRewardedInterstitialAd();
    run(3);
    EXPECT_EQ(requests(AdFormat::Rewarded), 0);
    EXPECT_EQ(requests(AdFormat::RewardedInterstitial), 0);
    // A format that is switched off is no miss, so the player sees no fail panel.
    EXPECT_FALSE(fail->active_self());
}

TEST_F(Rewarded, ALoadFailureIsAnErrorAndLaterShowsFail) {
    configure([](auto& c) { c.fail_load = true; });
    start();
    run_past_startup();
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "Rewarded ad failed to load an ad with error : "));
    EXPECT_TRUE(log.has(engine::LogLevel::Error,
                        "rewarded interstitial ad failed to load an ad with error : "));
    manager->ShowRewardedVideoAd();
    EXPECT_TRUE(fail->active_self());
    // Neither the failed load nor the missed show leads to another rewarded request, however long
    // the game runs on within these 2 s.
    run(2);
    EXPECT_EQ(requests(AdFormat::Rewarded), 1);
}

}  // namespace
}  // namespace ad_manager_test
