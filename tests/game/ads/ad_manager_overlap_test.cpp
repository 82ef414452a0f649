#include "tests/game/ads/ad_manager_fixture.h"

namespace ad_manager_test {
namespace {

using Overlap = AdsScene;

// The rewarded interstitial's show ends at its impression; its reward and
// close come later, while an interstitial waits behind its loading panel.
// They must not end that show: the game stays frozen until it closes.
TEST_F(Overlap, LateEventsOfAnEndedShowLeaveTheNextShowFrozen) {
    configure([](auto& c) { c.ad_length = 1.5; });
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    manager->ShowRewardedInterstitialAd();
    run(2.05);
    ASSERT_EQ(shows(AdFormat::RewardedInterstitial), 1);
    ASSERT_EQ(engine::Time::time_scale(), 1);
    manager->ShowAdmobInterstitialAd();
    EXPECT_EQ(engine::Time::time_scale(), 0);
    run(1.5);
    EXPECT_TRUE(log.has("Rewarded interstitial ad rewarded the user. Type: coins, amount: 10."));
    EXPECT_TRUE(log.has("Rewarded interstitial ad full screen content closed."));
    EXPECT_TRUE(reward->active_self());
    EXPECT_EQ(engine::Time::time_scale(), 0);
    EXPECT_TRUE(loading->active_self());
    run(0.6);
    EXPECT_EQ(shows(AdFormat::Interstitial), 1);
    EXPECT_EQ(engine::Time::time_scale(), 0);
    run(1.5);
    EXPECT_TRUE(log.has("intersitial ad closed"));
    EXPECT_EQ(engine::Time::time_scale(), 1);
    EXPECT_FALSE(loading->active_self());
}

// A show that runs out while another one is on screen leaves it alone: its
// ad is neither destroyed nor replaced, so its close still ends its show.
TEST_F(Overlap, AShowThatFindsNothingReadyKeepsTheAdOnScreen) {
    configure([](auto& c) { c.ad_length = 3; });
    start([](AdmobAdManager& m) { m.showLoadingAdsPanel = true; });
    run_past_startup();
    engine::Time::set_time_scale(0.5f);
    manager->ShowAdmobInterstitialAd();
    run(1);
    manager->ShowRewardedVideoAd();
    manager->ShowAdmobInterstitialAd();
    run(1.1);
    ASSERT_EQ(shows(AdFormat::Interstitial), 1);
    run(1);
    EXPECT_EQ(shows(AdFormat::Rewarded), 1);
    EXPECT_EQ(adnet::AdNetwork::instance().destroys(AdFormat::Interstitial), 0);
    EXPECT_EQ(requests(AdFormat::Interstitial), 1);
    EXPECT_EQ(engine::Time::time_scale(), 0);
    // The interstitial closes first, then the rewarded ad rewards and closes.
    run(2);
    EXPECT_TRUE(log.has("intersitial ad closed"));
    EXPECT_EQ(requests(AdFormat::Interstitial), 2);
    EXPECT_EQ(engine::Time::time_scale(), 0);
    run(1);
    EXPECT_TRUE(reward->active_self());
    EXPECT_FLOAT_EQ(engine::Time::time_scale(), 0.5f);
    EXPECT_FALSE(loading->active_self());
}

}  // namespace
}  // namespace ad_manager_test
