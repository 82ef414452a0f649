/*
 * Drives the manager's list of indexed banners through creation, loading, showing, hiding and
 * retrying. A test fills the list in the start callback, before the scene goes live, and the
 * manager makes its requests once the network has started, about 0.5 s in. Answers take another
 * 0.5 s, so 0.6 s of running leaves a first request pending and 1.2 s leaves it answered. Later
 * calls name a banner by its place in the list, and the outcome is read from request counts,
 * visible banners and the record's own flags.
 */
#include "packages/adnet/banner_view.h"
#include "tests/game/ads/ad_manager_fixture.h"

namespace ad_manager_test {
namespace {

using adnet::AdPosition;

class Indexed : public AdsScene {
  protected:
    // The real times of the banner requests made within `seconds`, frame by frame.
    std::vector<double> request_times(double seconds) {
        std::vector<double> times;
        // Starts from the present count, so requests made before the call are left out.
        int seen = requests(AdFormat::Banner);
        for (double t = 0; t < seconds; t += kFrame) {
            run(kFrame);
            // Adds one entry per new request, so two made in the same frame give the same time
            // twice.
            for (const int now = requests(AdFormat::Banner); seen < now; ++seen)
                times.push_back(engine::Time::unscaled_time());
        }
        return times;
    }
    static constexpr double kFrame = 1.0 / 60;
};

bannerView record(bool always, bannerView::BannerAdSize size = bannerView::BannerAdSize::Banner) {
    bannerView b;
    b.isAlwaysShowingAd = always;
    b.adSize = size;
    b.BannerPosition = AdPosition::Bottom;
    return b;
}

TEST_F(Indexed, StartUpCreatesLoadsAndHidesAllButTheAlwaysShowingOnes) {
    start([](AdmobAdManager& m) {
        m.banner = {record(true), record(false, bannerView::BannerAdSize::MediumRectangle),
                    record(false, bannerView::BannerAdSize::adaptiveSize)};
    });
    run_past_startup();
    // All three are loaded, whether showing or not; only the one marked as always showing is
    // visible afterwards.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(log.has(std::to_string(i) + " + 3"));
        EXPECT_EQ(log_count("Creating Banner With Index" + std::to_string(i)), 1);
        EXPECT_TRUE(log.has("Banner ad loaded: " + std::to_string(i)));
        EXPECT_TRUE(manager->banner[i].bannerLoaded);
    }
    EXPECT_TRUE(log.has("320x50"));
    EXPECT_EQ(requests(AdFormat::Banner), 3);
    EXPECT_EQ(visible_banners(), 1);
    EXPECT_TRUE(manager->banner[0].isAlreadyShowing);
    EXPECT_FALSE(manager->banner[1].isAlreadyShowing);
    EXPECT_EQ(manager->banner_views()[2]->size(),
              adnet::AdSize::anchored_adaptive(adnet::AdSize::kFullWidth));
}

TEST_F(Indexed, ShowBeforeTheLoadOnlyLoadsAndTheNextShowShows) {
    start([](AdmobAdManager& m) { m.banner = {record(false)}; });
    run(0.6);
    ASSERT_EQ(requests(AdFormat::Banner), 1);
    // The start-up request is still pending here. The call sends a request of its own, and when
    // the answers arrive the banner stays hidden, because the earlier call is not remembered as a
    // wish to show.
    manager->showBannerAd(0);
    EXPECT_EQ(requests(AdFormat::Banner), 2);
    run(0.6);
    EXPECT_EQ(visible_banners(), 0);
    manager->showBannerAd(0);
    EXPECT_TRUE(log.has("Banner Showing: 0"));
    EXPECT_EQ(visible_banners(), 1);
    manager->hideBanner(0);
    EXPECT_TRUE(log.has("Banner Hidden: 0"));
    EXPECT_EQ(visible_banners(), 0);
    EXPECT_FALSE(manager->banner[0].isAlreadyShowing);
}

TEST_F(Indexed, AFailedBannerIsTriedAgainAfterADelayThatDoublesUpTo64Seconds) {
    configure([](auto& c) { c.fill = false; });
    start([](AdmobAdManager& m) { m.banner = {record(true)}; });
    // The first request comes at about 0.5 s and the eight gaps add up to 195 s, so the ninth
    // falls near 195.5 s. A tenth would come 64.5 s later, near 260 s, outside the 230 s window.
    const std::vector<double> times = request_times(230);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "fail to load banner: 0code 3"));
    // Each gap is the 0.5 s answer plus the delay.
    const std::vector<double> gaps = {1.5, 2.5, 4.5, 8.5, 16.5, 32.5, 64.5, 64.5};
    ASSERT_EQ(times.size(), gaps.size() + 1);
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(times[i + 1] - times[i], gaps[i], 0.05) << "gap " << i;
}

TEST_F(Indexed, AFailureWhileOfflineWaitsForTheInternetThenTriesAtOnce) {
    configure([](auto& c) { c.fill = false; });
    start([](AdmobAdManager& m) { m.banner = {record(true)}; });
    // The request goes out at about 0.5 s and fails at about 1 s, which puts the next try near 2
    // s, after the connection is cut below.
    run(1.1);
    ASSERT_EQ(requests(AdFormat::Banner), 1);
    // The device's reachability and the network's own setting are separate, so both are switched,
    // here and when the connection returns.
    app.platform().set_internet_reachable(false);
    configure([](auto& c) { c.internet = false; });
    run(10);
    // The try due 1 s after the failure fails offline and is not followed by another.
    EXPECT_EQ(requests(AdFormat::Banner), 2);
    app.platform().set_internet_reachable(true);
    configure([](auto& c) {
        c.internet = true;
        c.fill = true;
    });
    // One frame is enough: the try follows the return of the connection without a further delay.
    run(kFrame);
    EXPECT_EQ(requests(AdFormat::Banner), 3);
    run(0.6);
    EXPECT_TRUE(manager->banner[0].bannerLoaded);
    EXPECT_EQ(visible_banners(), 1);
}

TEST_F(Indexed, TheAppOpenAdStepsOverTheShowingIndexedBanners) {
    configure([](auto& c) { c.ad_length = 1; });
    start([](AdmobAdManager& m) { m.banner = {record(true), record(false)}; });
    run_past_startup();
    ASSERT_EQ(visible_banners(), 1);
    manager->hideBannerAdsForAppOpen();
    EXPECT_TRUE(black->active_self());
    EXPECT_EQ(visible_banners(), 0);
    manager->showBannersForAppOpenAd();
    EXPECT_FALSE(black->active_self());
    // Back to one and not two: the banner that was hidden before the ad is not brought up with the
    // other.
    EXPECT_EQ(visible_banners(), 1);
}

TEST_F(Indexed, IndicesOutOfRangeAndAnEmptyListDoNothing) {
    start();
    run_past_startup();
    // No banner was configured, so index 0 is out of range as well.
    for (int32_t i : {-1, 0, 5}) {
        manager->showBannerAd(i);
        manager->hideBanner(i);
    }
    EXPECT_EQ(requests(AdFormat::Banner), 0);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "showBannerAd: no banner has the index -1"));
    EXPECT_FALSE(log.has("Creating Banner With Index"));
}

TEST_F(Indexed, StopShowingAdsMakesEveryIndexedOperationNothing) {
    start([](AdmobAdManager& m) {
        m.stopShowingAds = true;
        m.banner = {record(true)};
    });
    run_past_startup();
    // Index 0 is in the list, so it is the stop flag and not the range check that blocks this
    // call.
    manager->showBannerAd(0);
    EXPECT_EQ(requests(AdFormat::Banner), 0);
    EXPECT_TRUE(manager->banner_views().empty());
}

}  // namespace
}  // namespace ad_manager_test
