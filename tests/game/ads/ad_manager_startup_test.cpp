/*
 * Checks the manager's start-up chain: the network is started, its answer arrives about 0.5 s
 * later, the ad formats are requested, and after a wait in game time the next scene loads. Ad unit
 * ids must be settled before the requests, since those carry them. The start callback sets the
 * fields while the scene is not yet live, so the chain sees them from its first step. The tests
 * cut in at different points, with a pause, a stop flag, a destroyed manager or an empty scene
 * name.
 */
#include "tests/game/ads/ad_manager_fixture.h"

namespace ad_manager_test {
namespace {

using Startup = AdsScene;

TEST_F(Startup, TheNetworkStartsThenEveryFormatIsRequestedAndTheNextSceneLoads) {
    start();
    EXPECT_TRUE(engine::find_first<AdmobAdManager>() == AdmobAdManager::instance.get());
    run(0.4);
    EXPECT_FALSE(log.has("startInit"));
    run(0.2);
    EXPECT_TRUE(log.has("startInit"));
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded,
                       AdFormat::RewardedInterstitial})
        EXPECT_EQ(requests(f), 1) << adnet::format_name(f);
    // The run has reached 4.4 s here and the old scene is still active; by 4.7 s the next one has
    // replaced it.
    run(3.8);
    EXPECT_EQ(app.world().active_scene().name(), "Ads Start");
    run(0.3);
    EXPECT_EQ(app.world().active_scene().name(), "Empty");
    // The ad components live on in the persistent scene.
    EXPECT_TRUE(AdmobAdManager::instance);
    EXPECT_EQ(AdmobAdManager::instance->game_object().scene(), &app.world().persistent_scene());
}

TEST_F(Startup, TheNextSceneWaitsForGameTime) {
    start();
    run(0.6);
    engine::Time::set_time_scale(0);
    // Real time is now 6.6 s, well past the usual moment, but the wait stands still at time scale
    // 0.
    run(6);
    EXPECT_EQ(app.world().active_scene().name(), "Ads Start");
    engine::Time::set_time_scale(1);
    run(4.1);
    EXPECT_EQ(app.world().active_scene().name(), "Empty");
}

TEST_F(Startup, EmptyIdsTakeTheTestIdsAndShowTestAdsForcesThem) {
    struct Case {
        bool show_test_ads;
        std::string given;
        std::string expected_interstitial;
    };
    // Only the interstitial id varies: an empty one is replaced, a given one is kept, and
    // ShowTestAds overrides even a given one. The other ids are left unset, so they end as test
    // ids in all three cases.
    const std::vector<Case> cases = {
        {false, "", AdmobAdManager::kTestInterstitialId},
        {false, "ca-app-pub-1/2", "ca-app-pub-1/2"},
        {true, "ca-app-pub-1/2", AdmobAdManager::kTestInterstitialId},
    };
    for (const Case& c : cases) {
        adnet::AdNetwork::instance().reset();
        start([&](AdmobAdManager& m) {
            m.ShowTestAds = c.show_test_ads;
            m.interstitialAdID = c.given;
            m.banner = {bannerView{}};
        });
        run_past_startup();
        EXPECT_EQ(manager->interstitialAdID, c.expected_interstitial);
        const bool forced = c.show_test_ads || c.given.empty();
        EXPECT_EQ(manager->appOpenAdID, AdmobAdManager::kTestAppOpenId);
        EXPECT_EQ(manager->rewardedVideoID, AdmobAdManager::kTestRewardedId);
        EXPECT_EQ(manager->RewardeInterstitialAdID, AdmobAdManager::kTestRewardedInterstitialId);
        EXPECT_EQ(manager->banner[0].BannerId, AdmobAdManager::kTestBannerId);
        // The field alone would not prove that the id was used, so the requests are searched for
        // it too.
        const auto requests = adnet::AdNetwork::instance().request_log();
        const bool asked = std::any_of(requests.begin(), requests.end(), [&](const auto& r) {
            return r.format == AdFormat::Interstitial && r.ad_unit_id == c.expected_interstitial;
        });
        EXPECT_TRUE(asked) << forced;
    }
}

TEST_F(Startup, StopShowingAdsStillRequestsOnlyTheRewardedInterstitial) {
    start([](AdmobAdManager& m) {
        m.stopShowingAds = true;
        m.banner = {bannerView{}, bannerView{}};
    });
    run_past_startup();
    EXPECT_EQ(requests(AdFormat::RewardedInterstitial), 1);
    for (AdFormat f :
         {AdFormat::Banner, AdFormat::Interstitial, AdFormat::AppOpen, AdFormat::Rewarded})
        EXPECT_EQ(requests(f), 0) << adnet::format_name(f);
    // This ad was requested and answered, yet the stop flag keeps it from being shown, and without
    // a fail panel.
    manager->ShowRewardedInterstitialAd();
    manager->ShowAdmobInterstitialAd();
    manager->ShowRewardedVideoAd();
    run(3);
    EXPECT_EQ(adnet::AdNetwork::instance().show_attempts(AdFormat::RewardedInterstitial), 0);
    EXPECT_FALSE(fail->active_self());
}

TEST_F(Startup, AnswersForAManagerThatIsGoneDoNothing) {
    start();
    // The network's answer is still on its way. The fixture's manager pointer must not be used
    // after this.
    app.world().destroy(&manager->game_object());
    run(2);
    EXPECT_FALSE(log.has("startInit"));
    EXPECT_EQ(requests(AdFormat::Interstitial), 0);
    // The late answer was taken off the queue and dropped, not left waiting there.
    EXPECT_EQ(engine::MainThreadQueue::instance().size(), 0u);
}

TEST_F(Startup, AnEmptyNextSceneIsReportedAndNothingLoads) {
    start([](AdmobAdManager& m) { m.nextSceneName.clear(); });
    // Runs past the 4.7 s by which a named scene would have loaded.
    run(5);
    EXPECT_EQ(app.world().active_scene().name(), "Ads Start");
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "nextSceneName is empty"));
}

}  // namespace
}  // namespace ad_manager_test
