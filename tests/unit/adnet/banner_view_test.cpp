/*
 * Takes banners from request to screen on the simulated clock and checks both the events they
 * report and what the network counts as visible. A test builds a view with make_banner, asks for
 * an ad and calls run(), which moves the service clock and drains the queued notes into events_.
 * Event lists are compared whole, so a missing, repeated or reordered event fails. The size table
 * at AdSizeTest needs no network, and the last test checks that a placed size reaches the
 * on-screen list.
 */
#include "packages/adnet/banner_view.h"

#include <gmock/gmock.h>

#include "tests/unit/adnet/adnet_fixture.h"

namespace adnettest {
namespace {

using adnet::AdFormat;
using adnet::AdPosition;
using adnet::AdSize;
using adnet::BannerView;
using ::testing::ElementsAre;

using Banner = AdnetTest;

// Attaches the listeners before the caller can request an ad, so no early event is missed. They
// keep a reference to the fixture, which must outlive any event still to come.
std::shared_ptr<BannerView> make_banner(AdnetTest& t, const std::string& unit = "unit/1",
                                        AdSize size = AdSize::banner()) {
    auto view = BannerView::create(unit, size, AdPosition::Top);
    view->on_loaded(t.note("loaded"));
    // note() ignores its arguments, so this handler is written out to keep the code. The error is
    // copied into the posted task, which runs after the handler has returned.
    view->on_load_failed([&t](const adnet::AdError& e) {
        engine::MainThreadQueue::instance().post(
            [&t, e] { t.events_.push_back("failed " + std::to_string(e.code)); });
    });
    view->on_impression(t.note("impression"));
    view->on_paid(t.note("paid"));
    return view;
}

TEST_F(Banner, LoadsAfterTheLatencyAndIsOnScreenUntilHidden) {
    auto view = make_banner(*this);
    view->load_ad({});
    // The answer is due between frame 24 (0.4 s) and frame 36 (0.6 s).
    run(0.4);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(network().visible_banners(), 0);
    run(0.2);
    EXPECT_THAT(events_, ElementsAre("loaded", "impression", "paid"));
    EXPECT_EQ(network().visible_banners(), 1);

    view->hide();
    EXPECT_EQ(network().visible_banners(), 0);
    // Showing a loaded banner again counts as a second show with its own impression and paid
    // event, but sends no new request. The single frame after it drains those two notes.
    view->show();
    run(kFrame);
    EXPECT_EQ(network().visible_banners(), 1);
    EXPECT_EQ(network().shows(AdFormat::Banner), 2);
    EXPECT_EQ(network().requests(AdFormat::Banner), 1);
    EXPECT_THAT(events_, ElementsAre("loaded", "impression", "paid", "impression", "paid"));
}

TEST_F(Banner, HiddenBeforeItLoadsStaysHidden) {
    auto view = make_banner(*this);
    view->load_ad({});
    // The hide is remembered while the ad is on its way: the load still completes, but impression
    // and paid belong to being on screen and do not come.
    view->hide();
    run(1);
    EXPECT_THAT(events_, ElementsAre("loaded"));
    EXPECT_TRUE(view->is_loaded());
    EXPECT_EQ(network().visible_banners(), 0);
}

TEST_F(Banner, FailuresCarryTheirCodes) {
    struct Case {
        const char* name;
        std::string unit;
        AdSize size;
        std::function<void(adnet::NetworkConfig&)> change;
        int code;
    };
    // Three kinds of unusable request share code 1: an empty id, an id with a space and an
    // adaptive width of 0. The other rows change the network and leave the request valid.
    const std::vector<Case> cases = {
        {"no fill", "unit/1", AdSize::banner(), [](auto& c) { c.fill = false; }, 3},
        {"load failure", "unit/1", AdSize::banner(), [](auto& c) { c.fail_load = true; }, 0},
        {"offline", "unit/1", AdSize::banner(), [](auto& c) { c.internet = false; }, 2},
        {"empty id", "", AdSize::banner(), [](auto&) {}, 1},
        {"id with a space", "unit 1", AdSize::banner(), [](auto&) {}, 1},
        {"adaptive without width", "unit/1", AdSize::anchored_adaptive(0), [](auto&) {}, 1},
    };
    for (const Case& c : cases) {
        // Run again for each row, so that one row's network settings do not carry over into the
        // next.
        SetUp();
        configure(c.change);
        auto view = make_banner(*this, c.unit, c.size);
        view->load_ad({});
        run(1);
        EXPECT_THAT(events_, ElementsAre("failed " + std::to_string(c.code))) << c.name;
        EXPECT_EQ(network().visible_banners(), 0) << c.name;
        // SetUp() leaves events_ alone, so the notes of this row are dropped here.
        events_.clear();
    }
}

TEST_F(Banner, ANewRequestDropsTheOneOnItsWay) {
    auto view = make_banner(*this);
    view->load_ad({});
    run(0.3);
    // Asked again at 0.3 s. At 0.6 s the first answer would have come, yet nothing is heard; by
    // 0.9 s the second has had its own 0.6 s. Both still count as requests.
    view->load_ad({});
    run(0.3);
    EXPECT_TRUE(events_.empty());
    run(0.3);
    EXPECT_THAT(events_, ElementsAre("loaded", "impression", "paid"));
    EXPECT_EQ(network().requests(AdFormat::Banner), 2);
}

TEST_F(Banner, DestroyedOrReleasedBannersAreSilentAndOffScreen) {
    auto destroyed = make_banner(*this);
    auto released = make_banner(*this, "unit/2");
    auto shown = make_banner(*this, "unit/3");
    shown->load_ad({});
    run(1);
    events_.clear();
    destroyed->load_ad({});
    released->load_ad({});
    destroyed->destroy();
    // A repeated destroy() is harmless and not counted. The 2 destroys expected below are
    // destroyed and shown; letting go of the last pointer to released adds none.
    destroyed->destroy();
    released.reset();
    shown->destroy();
    run(1);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(network().visible_banners(), 0);
    EXPECT_EQ(network().destroys(AdFormat::Banner), 2);
    destroyed->show();
    EXPECT_EQ(network().visible_banners(), 0);
}

TEST(AdSizeTest, AdaptiveSizesFollowTheScreen) {
    struct Case {
        AdSize size;
        int screen_w, screen_h;
        int w, h;
    };
    // A width of 500 is cut to the 411 of the screen, while 300 fits and is kept. On the turned
    // screen the full width grows to 891 but the height drops from 62 to 41.
    const std::vector<Case> cases = {
        {AdSize::banner(), 411, 891, 320, 50},
        {AdSize::leaderboard(), 411, 891, 411, 90},  // never wider than the screen
        {AdSize::anchored_adaptive(AdSize::kFullWidth), 411, 891, 411, 62},
        {AdSize::anchored_adaptive(500), 411, 891, 411, 62},
        {AdSize::anchored_adaptive(300), 411, 891, 300, 50},
        {AdSize::anchored_adaptive(AdSize::kFullWidth), 891, 411, 891, 41},
    };
    for (const Case& c : cases) {
        const AdSize placed = c.size.placed_on(c.screen_w, c.screen_h);
        EXPECT_EQ(placed.width(), c.w) << c.size.to_string();
        EXPECT_EQ(placed.height(), c.h) << c.size.to_string();
    }
}

TEST_F(Banner, OnScreenListGivesPlacedSizesAndPositions) {
    auto view = BannerView::create("unit/9", AdSize::anchored_adaptive(AdSize::kFullWidth),
                                   AdPosition::BottomLeft);
    view->load_ad({});
    run(1);
    const auto placed = network().banners_on_screen();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].ad_unit_id, "unit/9");
    EXPECT_EQ(placed[0].position, AdPosition::BottomLeft);
    // The list holds the width worked out for the screen, not the kFullWidth that was asked for.
    EXPECT_EQ(placed[0].size.width(), 411);
}

}  // namespace
}  // namespace adnettest
