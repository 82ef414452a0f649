/*
 * Checks that CallAds turns its show and hide calls into the right BannerAds placements. The
 * fixture extends the banner one, so a test can put both components in the world and read the
 * result from the network and from the flags of BannerAds. CallAds needs one frame before its
 * instance is set, and without the ad components its calls log an error instead of acting.
 */
#include "game/ads/CallAds.h"

#include <gmock/gmock.h>

#include "game/ads/AdmobAdManager.h"
#include "tests/game/ads/banner_ads_fixture.h"

namespace call_ads_test {

using adnet::AdPosition;
using adnet::AdSize;
using banner_ads_test::BannerAdsWorld;
using ::testing::ElementsAre;

class CallAdsTest : public BannerAdsWorld {
  protected:
    // Runs one frame before returning, so that the component has started.
    CallAds& make_call_ads() {
        auto* calls = world_.create_object("CallAds")->add_component<CallAds>();
        tick(banner_ads_test::kFrame);
        return *calls;
    }
};

TEST_F(CallAdsTest, TakesTheInstanceWhenItsSceneStartsAndKeepsAcrossLoads) {
    CallAds* calls = world_.create_object("CallAds")->add_component<CallAds>();
    // Adding the component is not enough: the instance is taken in its first frame, whereas
    // BannerAds takes its own before any frame has run.
    EXPECT_NE(CallAds::instance.get(), calls);
    tick(banner_ads_test::kFrame);
    EXPECT_EQ(CallAds::instance.get(), calls);
    EXPECT_EQ(calls->game_object().scene(), &world_.persistent_scene());
}

// Takes each spot through show, hide and show again, and compares the banners with what the spot
// should place.
TEST_F(CallAdsTest, EachSpotShowsItsPlacementsAndHidesThemAgain) {
    struct Placed {
        AdSize size;
        AdPosition position;
        const char* showing;
    };
    // Show and hide are member pointers, so one loop body can serve all three spots.
    struct Case {
        void (CallAds::*show)();
        void (CallAds::*hide)();
        const char* name;
        std::vector<Placed> placed;
    };
    const std::vector<Case> cases = {
        {&CallAds::Show_Top_Banners,
         &CallAds::hide_Top_Banners,
         "top",
         {{AdSize::anchored_adaptive(AdSize::kFullWidth), AdPosition::Top,
           "bannerViewFullAdaptiveTopShowing"}}},
        {&CallAds::Show_Bottom_Banner,
         &CallAds::Hide_Bottom_Banner,
         "bottom",
         {{AdSize::medium_rectangle(), AdPosition::BottomLeft,
           "bannerViewRectangleBottomLeftShowing"}}},
        {&CallAds::Show_Double_banners,
         &CallAds::Hide_Double_banners,
         "double",
         {{AdSize::banner(), AdPosition::TopLeft, "bannerViewTopLeftShowing"},
          {AdSize::banner(), AdPosition::TopRight, "bannerViewTopRightShowing"}}},
    };
    BannerAds& ads = make_banner_ads();
    CallAds& calls = make_call_ads();
    for (const Case& c : cases) {
        // The network keeps counting across the cases, so each is measured from here: the double
        // spot starts at 2 and ends at 4.
        const int requests = network().requests(adnet::AdFormat::Banner);
        (calls.*c.show)();
        tick(1);
        const auto on_screen = network().banners_on_screen();
        // Holds only because each case ends by hiding its banners; one left over would be counted
        // with the next spot. It also keeps the index below within range.
        ASSERT_EQ(on_screen.size(), c.placed.size()) << c.name;
        for (size_t i = 0; i < c.placed.size(); ++i) {
            // Banners are compared in the order they were shown, TopLeft before TopRight for the
            // double spot.
            EXPECT_EQ(on_screen[i].size, placed(c.placed[i].size)) << c.name;
            EXPECT_EQ(on_screen[i].position, c.placed[i].position) << c.name;
            EXPECT_TRUE(BannerAdsWorld::flag(ads, c.placed[i].showing)) << c.name;
        }

        (calls.*c.hide)();
        // Checked without a tick, as a hide works at once.
        EXPECT_EQ(network().visible_banners(), 0) << c.name;
        for (const Placed& p : c.placed)
            EXPECT_FALSE(BannerAdsWorld::flag(ads, p.showing)) << c.name;

        // Shown again: the same banners, no new request.
        (calls.*c.show)();
        // One frame will do, since the banners are already loaded.
        tick(banner_ads_test::kFrame);
        EXPECT_EQ(network().visible_banners(), static_cast<int>(c.placed.size())) << c.name;
        EXPECT_EQ(network().requests(adnet::AdFormat::Banner),
                  requests + static_cast<int>(c.placed.size()))
            << c.name;
        (calls.*c.hide)();
    }
}

// CallAds does not hold back a repeated call: the second one replaces the unanswered request and
// takes the next id.
TEST_F(CallAdsTest, TheBottomBannerTwiceBeforeItLoadsAsksAgainWithTheNextId) {
    make_banner_ads([](BannerAds& s) { s.admobBannerIds = {"unit/1", "unit/2", "unit/3"}; });
    CallAds& calls = make_call_ads();
    calls.Show_Bottom_Banner();
    calls.Show_Bottom_Banner();
    tick(1);
    EXPECT_THAT(requested_ids(), ElementsAre("unit/1", "unit/2"));
    // The view of the first request, dropped by the second call.
    EXPECT_EQ(network().destroys(adnet::AdFormat::Banner), 1);
    const auto on_screen = network().banners_on_screen();
    ASSERT_EQ(on_screen.size(), 1u);
    EXPECT_EQ(on_screen[0].ad_unit_id, "unit/2");
}

TEST_F(CallAdsTest, OnALowMemoryDeviceWithTheGateOnNoBannerIsAskedFor) {
    // Set before BannerAds starts, because that is when it reads the memory size; 1536 is below
    // its threshold of 2048.
    platform_.set_system_memory_mb(1536);
    make_banner_ads([](BannerAds& s) { s.StopShowingAdsOnLowEndDevices = true; });
    CallAds& calls = make_call_ads();
    calls.Show_Top_Banners();
    calls.Show_Bottom_Banner();
    calls.Show_Double_banners();
    tick(1);
    // The gate sits in BannerAds, yet it holds for all four banners these calls would ask for.
    EXPECT_EQ(network().requests(adnet::AdFormat::Banner), 0);
}

// No BannerAds or AdmobAdManager is made here, so each call has to cope without its target.
TEST_F(CallAdsTest, WithoutTheAdComponentsEachCallLogsWhatIsMissing) {
    CallAds& calls = make_call_ads();
    const std::vector<std::pair<void (CallAds::*)(), const char*>> ops = {
        {&CallAds::Show_Top_Banners, "Show_Top_Banners"},
        {&CallAds::hide_Top_Banners, "hide_Top_Banners"},
        {&CallAds::Show_Bottom_Banner, "Show_Bottom_Banner"},
        {&CallAds::Hide_Bottom_Banner, "Hide_Bottom_Banner"},
        {&CallAds::Show_Double_banners, "Show_Double_banners"},
        {&CallAds::Hide_Double_banners, "Hide_Double_banners"},
        {&CallAds::Show_intercetial, "Show_intercetial"},
    };
    for (const auto& [op, name] : ops) {
        // A fresh capture for each call, so the count of one belongs to that call alone.
        engine::LogCapture log;
        (calls.*op)();
        const auto errors = log.texts(engine::LogLevel::Error);
        // Exactly one error even for the double banners, which stand for two placements. The
        // assertion also guards the access to errors[0].
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_THAT(errors[0], ::testing::HasSubstr(name));
        // The error must name the component that is absent: only the interstitial call depends on
        // AdmobAdManager.
        EXPECT_THAT(errors[0],
                    ::testing::HasSubstr(std::string(name) == "Show_intercetial" ? "AdmobAdManager"
                                                                                 : "BannerAds"));
    }
    // Nothing may have been put off to a later frame either.
    tick(1);
    EXPECT_EQ(network().requests(adnet::AdFormat::Banner), 0);
}

}  // namespace call_ads_test
