/*
 * Drives BannerAds through its registered operation and field names and checks the result against
 * a simulated ad network. One table of 24 placements ties each view to its show operation, size,
 * position and hide operation; the sweeping tests loop over it, while the others pick single
 * placements to follow loading, failure, replacement and hiding. A show call issues a request,
 * ticking lets the answer arrive, and the answer moves the Loaded and Showing flags. Settings that
 * are read at start, such as the memory size, have to be in place before the component is made.
 */
#include "game/ads/BannerAds.h"

#include <gmock/gmock.h>

#include <memory>

#include "engine/core/scene.h"
#include "tests/game/ads/banner_ads_fixture.h"

namespace banner_ads_test {

using adnet::AdPosition;
using adnet::AdSize;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One row per view field. The names of its two flag fields are not stored, as loaded() and
// showing() build them from the view name.
struct PlacementCase {
    const char* view;
    const char* show_op;  // nullptr: none
    AdSize size;
    AdPosition position;
    // Shared by the rows at the same position, whatever their size: hideAdmobTopBanner stands in
    // four rows.
    const char* hide_op;
};

const AdSize kStandard = AdSize::banner();
const AdSize kRectangle = AdSize::medium_rectangle();
// The two adaptive sizes depend on the screen, so the tests compare what is on screen with
// placed(size) and not with these constants.
const AdSize kFull = AdSize::anchored_adaptive(AdSize::kFullWidth);
const AdSize kCustom = AdSize::anchored_adaptive(500);

// Built on the first call and then kept, so the returned reference stays valid for the whole run.
const std::vector<PlacementCase>& placements() {
    // The strings are lookup keys and must match the registered names letter by letter, including
    // "Adpative" and the mix of "Centre" in views with "Center" in operations.
    static const std::vector<PlacementCase> cases = {
        {"bannerViewTop", "showAdMobBannerTop", kStandard, AdPosition::Top, "hideAdmobTopBanner"},
        {"bannerViewBottom", "showAdMobBannerBottom", kStandard, AdPosition::Bottom,
         "hideAdmobBottomBanner"},
        {"bannerViewTopLeft", "showAdMobBannerTopLeft", kStandard, AdPosition::TopLeft,
         "hideAdmobTopLeftBanner"},
        {"bannerViewTopRight", "showAdMobBannerTopRight", kStandard, AdPosition::TopRight,
         "hideAdmobTopRightBanner"},
        {"bannerViewBottomLeft", "showAdMobBannerBottomLeft", kStandard, AdPosition::BottomLeft,
         "hideAdmobBottomLeftBanner"},
        {"bannerViewBottomRight", "showAdMobBannerBottomRight", kStandard, AdPosition::BottomRight,
         "hideAdmobBottomRightBanner"},
        {"bannerViewCenter", "showAdMobBannerCenter", kStandard, AdPosition::Center,
         "hideAdmobCenterBanner"},
        {"bannerViewRectangleTop", "showAdMobRectangleBannerTop", kRectangle, AdPosition::Top,
         "hideAdmobTopBanner"},
        {"bannerViewRectangleBottom", "showAdMobRectangleBannerBottom", kRectangle,
         AdPosition::Bottom, "hideAdmobBottomBanner"},
        {"bannerViewRectangleTopLeft", "showAdMobRectangleBannerTopLeft", kRectangle,
         AdPosition::TopLeft, "hideAdmobTopLeftBanner"},
        {"bannerViewRectangleTopRight", "showAdMobRectangleBannerTopRight", kRectangle,
         AdPosition::TopRight, "hideAdmobTopRightBanner"},
        {"bannerViewRectangleBottomLeft", "showAdMobRectangleBannerBottomLeft", kRectangle,
         AdPosition::BottomLeft, "hideAdmobBottomLeftBanner"},
        {"bannerViewRectangleBottomRight", "showAdMobRectangleBannerBottomRight", kRectangle,
         AdPosition::BottomRight, "hideAdmobBottomRightBanner"},
        {"bannerViewRectangleCenter", "showAdMobRectangleBannerCenter", kRectangle,
         AdPosition::Center, "hideAdmobCenterBanner"},
        {"bannerViewFullAdaptiveCentre", "showAdmobAdpativeBannerCenter", kFull, AdPosition::Center,
         "hideAdmobCenterBanner"},
        {"bannerViewFullAdaptiveTop", "showAdmobAdpativeBannerTop", kFull, AdPosition::Top,
         "hideAdmobTopBanner"},
        {"bannerViewFullAdaptiveBottom", "showAdmobAdpativeBannerBottom", kFull, AdPosition::Bottom,
         "hideAdmobBottomBanner"},
        {"bannerViewCustomWidthAdaptiveCentre", nullptr, kCustom, AdPosition::Center,
         "hideAdmobCenterBanner"},
        {"bannerViewCustomWidthAdaptiveTop", "showAdmobAdpativeBannerTopCustomWidth", kCustom,
         AdPosition::Top, "hideAdmobTopBanner"},
        {"bannerViewCustomWidthAdaptiveTopLeft", "showAdmobAdpativeBannerTopLeftCustomWidth",
         kCustom, AdPosition::TopLeft, "hideAdmobTopLeftBanner"},
        {"bannerViewCustomWidthAdaptiveTopRight", "showAdmobAdpativeBannerTopRightCustomWidth",
         kCustom, AdPosition::TopRight, "hideAdmobTopRightBanner"},
        {"bannerViewCustomWidthAdaptiveBottom", "showAdmobAdpativeBannerBottomCustomWidth", kCustom,
         AdPosition::Bottom, "hideAdmobBottomBanner"},
        {"bannerViewCustomWidthAdaptiveBottomLeft", "showAdmobAdpativeBannerBottomLeftCustomWidth",
         kCustom, AdPosition::BottomLeft, "hideAdmobBottomLeftBanner"},
        {"bannerViewCustomWidthAdaptiveBottomRight",
         "showAdmobAdpativeBannerBottomRightCustomWidth", kCustom, AdPosition::BottomRight,
         "hideAdmobBottomRightBanner"},
    };
    return cases;
}

// Gives a field name, for example "bannerViewTop" becomes "bannerViewTopLoaded".
std::string loaded(const std::string& view) {
    return view + "Loaded";
}
std::string showing(const std::string& view) {
    return view + "Showing";
}

// Pass loaded or showing as the name function. Each set flag adds one, so the result runs from 0
// to 24, and comparing it with an expected total shows that no other placement's flag changed.
int count_flags(const BannerAds& ads, std::string (*name)(const std::string&)) {
    int n = 0;
    for (const PlacementCase& p : placements()) n += BannerAdsWorld::flag(ads, name(p.view));
    return n;
}

using BannerAdsTest = BannerAdsWorld;

// Shows the placements one after another without hiding any, so the number on screen must grow by
// exactly one per step.
TEST_F(BannerAdsTest, EveryShowOperationPutsItsSizeAtItsPosition) {
    // Landscape: a full-width adaptive banner is wider than a 500 dp one.
    configure([](adnet::NetworkConfig& c) {
        c.screen_width = 891;
        c.screen_height = 411;
    });
    // If both adaptive sizes came out equal on this screen, the size check below could not tell a
    // full-width placement from a custom-width one.
    ASSERT_NE(placed(kFull), placed(kCustom));
    BannerAds& ads = make_banner_ads();
    int shown = 0;
    for (const PlacementCase& p : placements()) {
        if (!p.show_op) continue;
        call(ads, p.show_op);
        // Gives the request time to be answered; until then the banner is not on screen and its
        // flags are not set.
        tick(1);
        ++shown;
        const auto on_screen = network().banners_on_screen();
        // Stops the test on a mismatch, because back() on an empty list below would be undefined.
        // The newest banner is expected last in the list.
        ASSERT_EQ(static_cast<int>(on_screen.size()), shown) << p.show_op;
        EXPECT_EQ(on_screen.back().size, placed(p.size)) << p.show_op;
        EXPECT_EQ(on_screen.back().position, p.position) << p.show_op;
        EXPECT_EQ(view_id(ads, p.view), kTestId) << p.show_op;
        EXPECT_TRUE(flag(ads, loaded(p.view))) << p.show_op;
        EXPECT_TRUE(flag(ads, showing(p.view))) << p.show_op;
        // Only this placement's flags moved.
        EXPECT_EQ(count_flags(ads, loaded), shown) << p.show_op;
        EXPECT_EQ(count_flags(ads, showing), shown) << p.show_op;
    }
    // 24 rows less the one without a show operation.
    EXPECT_EQ(shown, 23);
    // One request per show: placements that share a position still have views of their own and do
    // not reuse each other's.
    EXPECT_EQ(network().requests(adnet::AdFormat::Banner), 23);
    EXPECT_EQ(view_id(ads, "bannerViewCustomWidthAdaptiveCentre"), "");
}

// Runs each hide operation against a full set of flags and checks that just the Showing flags of
// its own position fall.
TEST_F(BannerAdsTest, GroupHidesClearTheShowingFlagsOfTheirGroupOnly) {
    BannerAds& ads = make_banner_ads();
    // Starts with the hide-all operation and adds each distinct hide operation from the table
    // once.
    std::vector<std::string> hide_ops = {"hideAllAdmobBanners"};
    for (const PlacementCase& p : placements())
        if (std::find(hide_ops.begin(), hide_ops.end(), p.hide_op) == hide_ops.end())
            hide_ops.push_back(p.hide_op);
    // Seven positions plus the hide-all operation. A mistyped name in the table would raise this
    // count.
    ASSERT_EQ(hide_ops.size(), 8u);
    for (const std::string& op : hide_ops) {
        // Flags as the console may set them: no placement holds a view.
        for (const PlacementCase& p : placements()) {
            // Set again for every operation, otherwise the flags cleared by the previous one would
            // still be down.
            set_flag(ads, loaded(p.view), true);
            set_flag(ads, showing(p.view), true);
        }
        call(ads, op);
        for (const PlacementCase& p : placements()) {
            // For hideAdmobTopBanner this holds for four rows, so four Showing flags fall and
            // twenty stay up.
            const bool in_group = op == "hideAllAdmobBanners" || op == p.hide_op;
            EXPECT_EQ(flag(ads, showing(p.view)), !in_group) << op << " " << p.view;
            // A hide leaves Loaded alone: the banner is off screen but still there to be shown
            // again.
            EXPECT_TRUE(flag(ads, loaded(p.view))) << op << " " << p.view;
        }
    }
}

// Makes four shows in a row per case and follows both the id each request takes and the index left
// behind for the next one.
TEST_F(BannerAdsTest, NewBannersTakeTheIdsInTurn) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        bool show_test_ads;
        // Value of bannerInc before the first show.
        int32_t first_inc;
        std::vector<std::string> taken;
        // Value of bannerInc right after each of the four shows.
        std::vector<int32_t> incs;
        bool error;
    };
    const std::string a = "unit/a", b = "unit/b", t = kTestId;
    // In the first case the index goes 0, 1, 2 and wraps to 0: the empty entry yields the test id
    // but still uses up its turn. With an empty list or test ads the index does not move. An index
    // outside the list, 5 or -3 with two ids, costs one request with the test id and restarts at
    // 0, so the following shows take a, b, a.
    const std::vector<Case> cases = {
        {"an empty entry between two", {a, "", b}, false, 0, {a, t, b, a}, {1, 2, 0, 1}, false},
        {"an empty list", {}, false, 0, {t, t, t, t}, {0, 0, 0, 0}, false},
        {"test ads", {a, b}, true, 0, {t, t, t, t}, {0, 0, 0, 0}, false},
        {"an empty first entry", {"", b}, false, 0, {t, b, t, b}, {1, 0, 1, 0}, false},
        {"an index past the end", {a, b}, false, 5, {t, a, b, a}, {0, 1, 0, 1}, false},
        {"a negative index", {a, b}, false, -3, {t, a, b, a}, {0, 1, 0, 1}, true},
    };
    // Four different views, so each show is a first request and none replaces another.
    const std::vector<std::string> show_ops = {"showAdMobBannerTop", "showAdMobBannerBottom",
                                               "showAdMobBannerTopLeft", "showAdMobBannerTopRight"};
    for (const Case& c : cases) {
        // The ids and the log are compared whole, so requests left from the previous case would
        // break the match.
        reset_services();
        // Opened before the component exists, so an error logged while it starts would be counted
        // too.
        engine::LogCapture log;
        BannerAds& ads = make_banner_ads([&](BannerAds& s) {
            s.admobBannerIds = c.ids;
            s.ShowTestAds = c.show_test_ads;
            s.bannerInc = c.first_inc;
        });
        std::vector<int32_t> incs;
        for (const std::string& op : show_ops) {
            call(ads, op);
            // Read without a tick in between: the index moves when the banner is asked for, not
            // when it loads.
            incs.push_back(ads.bannerInc);
        }
        EXPECT_THAT(requested_ids(), ElementsAreArray(c.taken)) << c.name;
        EXPECT_THAT(incs, ElementsAreArray(c.incs)) << c.name;
        // Only the negative index is reported, and once for all four shows, since the first show
        // already brings it back into range.
        EXPECT_EQ(log.count(engine::LogLevel::Error), c.error ? 1 : 0) << c.name;
        world_.destroy(&ads.game_object());
    }
}

// Below the memory threshold all 23 shows and the app-open pair do nothing, but the hide
// operations are not gated.
TEST_F(BannerAdsTest, LowMemoryWithTheGateOnShowsNothingWhileHidesStillClear) {
    // Has to come before the component is made, which reads the memory size into deviceRam at its
    // start.
    platform_.set_system_memory_mb(1536);
    engine::LogCapture log;
    BannerAds& ads = make_banner_ads([](BannerAds& s) {
        // A threshold of 512 would let a 1536 MB device through, so the missing requests below
        // also prove that the start replaced it with 2048.
        s.StopShowingAdsOnLowEndDevices = true;
        s.minRamSize = 512;  // the scene's start sets the real threshold
    });
    EXPECT_EQ(ads.minRamSize, 2048);
    EXPECT_FLOAT_EQ(ads.deviceRam, 1536);
    for (const PlacementCase& p : placements())
        if (p.show_op) call(ads, p.show_op);
    tick(1);
    EXPECT_EQ(network().requests(adnet::AdFormat::Banner), 0);
    EXPECT_EQ(network().visible_banners(), 0);

    // Raised by hand, since no show got far enough to set them. The hide below then has something
    // to clear.
    for (const PlacementCase& p : placements()) set_flag(ads, showing(p.view), true);
    ads.HideBannersForAppOpenAd();
    ads.ShowBannersForAppOpenAd();
    // With enough memory this pair logs a line each; here both return without a word.
    EXPECT_TRUE(log.lines().empty());
    call(ads, "hideAllAdmobBanners");
    EXPECT_EQ(count_flags(ads, showing), 0);
}

TEST_F(BannerAdsTest, TheGateClosesOnlyBelowTheThresholdWithTheSwitchOn) {
    struct Case {
        int memory;
        bool gate;
        int requests;
    };
    // 2047 and 2048 sit on either side of the threshold: exactly 2048 MB still gets ads. The 1536
    // case shows that little memory alone does not block them while the switch is off.
    const std::vector<Case> cases = {{1536, false, 1}, {2047, true, 0}, {2048, true, 1}};
    for (const Case& c : cases) {
        reset_services();
        platform_.set_system_memory_mb(c.memory);
        BannerAds& ads =
            make_banner_ads([&](BannerAds& s) { s.StopShowingAdsOnLowEndDevices = c.gate; });
        // No tick is needed, because the request is counted as soon as it is made.
        call(ads, "showAdmobAdpativeBannerTop");
        EXPECT_EQ(network().requests(adnet::AdFormat::Banner), c.requests)
            << c.memory << " MB, gate " << c.gate;
        world_.destroy(&ads.game_object());
    }
}

// Hiding keeps the loaded view, and the next show puts that same view back on screen.
TEST_F(BannerAdsTest, AHiddenBannerComesBackWithoutANewRequest) {
    BannerAds& ads = make_banner_ads();
    call(ads, "showAdmobAdpativeBannerTop");
    call(ads, "showAdMobBannerTopLeft");
    tick(1);
    // Top and TopLeft are separate groups, so the second banner must stay.
    call(ads, "hideAdmobTopBanner");
    EXPECT_EQ(network().visible_banners(), 1);
    EXPECT_EQ(network().banners_on_screen()[0].position, AdPosition::TopLeft);
    EXPECT_TRUE(flag(ads, "bannerViewFullAdaptiveTopLoaded"));
    EXPECT_FALSE(flag(ads, "bannerViewFullAdaptiveTopShowing"));
    EXPECT_TRUE(flag(ads, "bannerViewTopLeftShowing"));

    call(ads, "showAdmobAdpativeBannerTop");
    // A single frame is enough, as there is no load to wait for.
    tick(kFrame);
    EXPECT_EQ(network().visible_banners(), 2);
    EXPECT_TRUE(flag(ads, "bannerViewFullAdaptiveTopShowing"));
    // Still the two requests of the first shows; the third show added none.
    EXPECT_EQ(network().requests(adnet::AdFormat::Banner), 2);
    EXPECT_EQ(network().destroys(adnet::AdFormat::Banner), 0);
}

// A view that has not loaded yet is destroyed and asked for anew, instead of being waited for.
TEST_F(BannerAdsTest, AShowWhileARequestIsOnItsWayReplacesIt) {
    BannerAds& ads = make_banner_ads([](BannerAds& s) { s.admobBannerIds = {"unit/1", "unit/2"}; });
    call(ads, "showAdMobRectangleBannerBottomLeft");
    // Short enough that the first request is still unanswered.
    tick(0.2);
    call(ads, "showAdMobRectangleBannerBottomLeft");
    EXPECT_EQ(network().destroys(adnet::AdFormat::Banner), 1);
    // The replaced request has used up its turn, so the second one takes the next id.
    EXPECT_THAT(requested_ids(), ElementsAre("unit/1", "unit/2"));
    tick(1);
    const auto on_screen = network().banners_on_screen();
    // The first request must not put a second banner on screen after its view is gone.
    ASSERT_EQ(on_screen.size(), 1u);
    EXPECT_EQ(on_screen[0].ad_unit_id, "unit/2");
    EXPECT_EQ(view_id(ads, "bannerViewRectangleBottomLeft"), "unit/2");
    EXPECT_TRUE(flag(ads, "bannerViewRectangleBottomLeftLoaded"));
    EXPECT_TRUE(flag(ads, "bannerViewRectangleBottomLeftShowing"));
}

TEST_F(BannerAdsTest, AFailedLoadClearsBothFlagsAndTheNextShowAsksAgain) {
    BannerAds& ads = make_banner_ads([](BannerAds& s) { s.admobBannerIds = {"unit/1", "unit/2"}; });
    configure([](adnet::NetworkConfig& c) { c.fail_load = true; });
    engine::LogCapture log;
    call(ads, "showAdMobBannerTop");
    // Set by hand so that the failure has a Showing flag to clear.
    set_flag(ads, "bannerViewTopShowing", true);
    tick(1);
    EXPECT_FALSE(flag(ads, "bannerViewTopLoaded"));
    EXPECT_FALSE(flag(ads, "bannerViewTopShowing"));
    // The failed view stays in its field until the next show, which destroys it.
    EXPECT_EQ(view_id(ads, "bannerViewTop"), "unit/1");
    EXPECT_TRUE(log.lines().empty());
    // Leaves time in which an automatic retry would show up in the count.
    tick(2);
    EXPECT_EQ(network().requests(adnet::AdFormat::Banner), 1);  // no retry of its own

    configure([](adnet::NetworkConfig& c) { c.fail_load = false; });
    call(ads, "showAdMobBannerTop");
    tick(1);
    EXPECT_EQ(network().destroys(adnet::AdFormat::Banner), 1);
    // The failed request also moved the index on, so the new one goes out with unit/2.
    EXPECT_THAT(requested_ids(), ElementsAre("unit/1", "unit/2"));
    EXPECT_TRUE(flag(ads, "bannerViewTopLoaded"));
    EXPECT_TRUE(flag(ads, "bannerViewTopShowing"));
    EXPECT_EQ(network().visible_banners(), 1);
}

// Covers the gap between the network's answer and the frame that delivers it: the view may be
// replaced in between.
TEST_F(BannerAdsTest, AnAnswerForAReplacedViewChangesNothing) {
    BannerAds& ads = make_banner_ads();
    call(ads, "showAdMobBannerCenter");
    // The network answers, but the answer waits for the next frame's queue.
    engine::ServiceThread::instance().advance(1);
    // Without a waiting answer the rest would pass without testing anything.
    ASSERT_GT(engine::MainThreadQueue::instance().size(), 0u);
    // Replaces the view while the old view's answer sits in the queue.
    call(ads, "showAdMobBannerCenter");
    // One frame delivers the stale answer but is too short for the new request to be answered, so
    // a flag set now could only come from the old view.
    tick(kFrame);
    EXPECT_FALSE(flag(ads, "bannerViewCenterLoaded"));
    EXPECT_FALSE(flag(ads, "bannerViewCenterShowing"));
    EXPECT_EQ(count_flags(ads, loaded), 0);
    tick(1);
    EXPECT_TRUE(flag(ads, "bannerViewCenterLoaded"));
    EXPECT_EQ(network().visible_banners(), 1);
}

// Sets up four banners in different states: Top on screen, the bottom-left rectangle loaded and
// hidden, TopRight hidden before it loaded, and Center failed. Only Top may come back.
TEST_F(BannerAdsTest, AppOpenHideAndRestoreBringBackExactlyWhatWasOnScreen) {
    BannerAds& ads = make_banner_ads();
    call(ads, "showAdMobBannerTop");
    call(ads, "showAdMobRectangleBannerBottomLeft");
    tick(1);
    call(ads, "hideAdmobBottomLeftBanner");
    // Hidden while its request is on its way: once loaded it stays off screen.
    call(ads, "showAdMobBannerTopRight");
    call(ads, "hideAdmobTopRightBanner");
    tick(1);
    EXPECT_TRUE(flag(ads, "bannerViewTopRightLoaded"));
    EXPECT_FALSE(flag(ads, "bannerViewTopRightShowing"));
    configure([](adnet::NetworkConfig& c) { c.fail_load = true; });
    call(ads, "showAdMobBannerCenter");
    tick(1);
    configure([](adnet::NetworkConfig& c) { c.fail_load = false; });
    ASSERT_EQ(network().visible_banners(), 1);

    // Opened here so that the exact log comparison below covers just the app-open pair.
    engine::LogCapture log;
    ads.HideBannersForAppOpenAd();
    EXPECT_EQ(network().visible_banners(), 0);
    // Unlike the group hides, this one leaves Showing set while the banner is off screen.
    EXPECT_TRUE(flag(ads, "bannerViewTopShowing"));
    ads.ShowBannersForAppOpenAd();
    tick(kFrame);
    const auto on_screen = network().banners_on_screen();
    ASSERT_EQ(on_screen.size(), 1u);
    EXPECT_EQ(on_screen[0].position, AdPosition::Top);
    EXPECT_EQ(on_screen[0].size, placed(kStandard));
    EXPECT_EQ(count_flags(ads, showing), 1);
    // Top, the bottom-left rectangle and TopRight; the failed Center does not count.
    EXPECT_EQ(count_flags(ads, loaded), 3);
    EXPECT_EQ(
        log.texts(engine::LogLevel::Info),
        (std::vector<std::string>{"Hiding banners for appOpen", "showing banners for appOpen"}));
    // One for each of the four shows: the restore asked for nothing.
    EXPECT_EQ(network().requests(adnet::AdFormat::Banner), 4);
}

TEST_F(BannerAdsTest, AwakeTakesTheInstanceMendsTheFirstIdAndKeepsAcrossLoads) {
    BannerAds& first = make_banner_ads();
    // A second component takes over the instance although the first is still alive.
    BannerAds& ads = make_banner_ads(
        [](BannerAds& s) {
            s.admobBannerIds = {"", "unit/b", ""};
        },
        /*start=*/false);
    EXPECT_EQ(BannerAds::instance.get(), &ads);
    // Only an empty first entry is replaced. The empty last one stays and is dealt with when its
    // turn comes.
    EXPECT_THAT(ads.admobBannerIds, ElementsAre(kTestId, "unit/b", ""));
    // Awake has run but the start has not, so the memory size is not read before the next frame.
    EXPECT_FLOAT_EQ(ads.deviceRam, 0);
    tick(kFrame);
    EXPECT_FLOAT_EQ(ads.deviceRam, 4096);

    world_.activate_scene(std::make_unique<engine::Scene>("Other"));
    tick(kFrame);
    // Activating another scene does not take either component away, as they live in the persistent
    // scene.
    EXPECT_TRUE(ads.alive());
    EXPECT_TRUE(first.alive());
    EXPECT_EQ(ads.game_object().scene(), &world_.persistent_scene());

    // Reads the static through its registered address, which must lead to the same component as
    // the direct access above.
    const engine::FieldInfo* instance = engine::class_of<BannerAds>().find_static("instance");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(
        std::get<engine::Component*>(engine::read_value(instance->static_address, *instance->type)),
        &ads);
}

// Guards the names that the other tests and the console use for their lookups.
TEST_F(BannerAdsTest, EveryFieldAndOperationIsRegisteredByItsName) {
    const engine::ClassInfo& info = engine::class_of<BannerAds>();
    for (const char* name :
         {"showAppOpenAd", "StopShowingAdsOnLowEndDevices", "ShowTestAds", "minRamSize",
          "admobBannerIds", "isAdAlreadyShowing", "deviceRam", "bannerInc"})
        EXPECT_NE(info.find_field(name), nullptr) << name;
    for (const PlacementCase& p : placements()) {
        for (const std::string& name : {std::string(p.view), loaded(p.view), showing(p.view)})
            EXPECT_NE(info.find_field(name), nullptr) << name;
        if (p.show_op) {
            EXPECT_NE(info.find_op(p.show_op), nullptr) << p.show_op;
        }
        EXPECT_NE(info.find_op(p.hide_op), nullptr) << p.hide_op;
    }
    for (const char* op : {"hideAllAdmobBanners", "HideBannersForAppOpenAd",
                           "ShowBannersForAppOpenAd", "checkForAdIds", "CreateAdRequest"})
        EXPECT_NE(info.find_op(op), nullptr) << op;
    // A view and its two flags for each of 24 placements plus the eight single fields, 80 in all.
    // A newly registered field has to be added here and to the lists above.
    EXPECT_EQ(info.fields().size(), 24u * 3 + 8);
}

}  // namespace banner_ads_test
