/*
 * Puts the four full-screen formats through the same checks of loading, showing, closing, rewards
 * and failures. format_of hides each ad class behind a Format, whose two functions work on the
 * shared FullScreenAd base, so one loop can cover them. The usual order is load_one, listen, show
 * and then run(), with listeners attached after loading so that events_ holds only what showing
 * caused. "background" and "foreground" come from the platform's listener and the rest from the
 * ad, which is how the tests check the order between the two.
 */
#include <gmock/gmock.h>

#include "packages/adnet/app_open_ad.h"
#include "packages/adnet/interstitial_ad.h"
#include "packages/adnet/rewarded_ad.h"
#include "packages/adnet/rewarded_interstitial_ad.h"
#include "tests/unit/adnet/adnet_fixture.h"

namespace adnettest {
namespace {

using adnet::AdFormat;
using adnet::AdRequest;
using adnet::FullScreenAd;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using FullScreen = AdnetTest;

// Loads one ad of a format and shows it, noting every event on the main thread.
struct Format {
    AdFormat format;
    bool rewarded;
    // The last parameter is filled when the answer arrives, not when load returns, so the caller's
    // pointer must live until then.
    std::function<void(AdnetTest&, std::string, AdRequest, std::shared_ptr<FullScreenAd>&)> load;
    std::function<void(AdnetTest&, FullScreenAd&)> show;
};

template <class Ad>
Format format_of(AdFormat format) {
    // True when show() cannot be called without arguments, as with the formats that take a reward
    // handler. InterstitialAd has a plain show(), so it gives false.
    constexpr bool kRewarded = !requires(Ad & ad) {
        ad.show();
    };
    return {
        format, kRewarded,
        [](AdnetTest& t, std::string unit, AdRequest request, std::shared_ptr<FullScreenAd>& out) {
            Ad::load(std::move(unit), request,
                     [&t, &out](std::shared_ptr<Ad> ad, std::optional<adnet::AdError> e) {
                         // The pointer is set inside the answer itself, while the note waits in
                         // the queue. Whoever sees "loaded" in events_ therefore finds the ad
                         // already there.
                         out = ad;
                         t.note(e ? "failed to load " + std::to_string(e->code) : "loaded")();
                     });
        },
        [](AdnetTest& t, FullScreenAd& ad) {
            // The branch must be chosen at compile time, as the other call would not compile for
            // this Ad. The cast relies on the ad having come from the load function of the same
            // Format.
            if constexpr (kRewarded)
                static_cast<Ad&>(ad).show(t.note("reward"));
            else
                static_cast<Ad&>(ad).show();
        }};
}

std::vector<Format> formats() {
    return {format_of<adnet::InterstitialAd>(AdFormat::Interstitial),
            format_of<adnet::AppOpenAd>(AdFormat::AppOpen),
            format_of<adnet::RewardedAd>(AdFormat::Rewarded),
            format_of<adnet::RewardedInterstitialAd>(AdFormat::RewardedInterstitial)};
}

std::string name(const Format& f) {
    return std::string(adnet::format_name(f.format));
}

// The reward is missing here because its handler is passed to show() instead.
void listen(AdnetTest& t, FullScreenAd& ad) {
    ad.on_opened(t.note("opened"));
    ad.on_impression(t.note("impression"));
    ad.on_paid(t.note("paid"));
    ad.on_clicked(t.note("clicked"));
    ad.on_closed(t.note("closed"));
    ad.on_failed_to_open(
        [&t](const adnet::AdError& e) { t.note("failed to open " + std::to_string(e.code))(); });
}

// Returns a null pointer if the load fails. The answer has to arrive within this one second, since
// the callback writes to the local variable.
std::shared_ptr<FullScreenAd> load_one(AdnetTest& t, const Format& f) {
    std::shared_ptr<FullScreenAd> ad;
    f.load(t, "unit/" + name(f), {}, ad);
    t.run(1);
    t.events_.clear();
    return ad;
}

TEST_F(FullScreen, AShownAdSendsTheGameAwayAndBackAroundItsEvents) {
    for (const bool reward_after_close : {false, true})
        for (const Format& f : formats()) {
            // Each pass needs a fresh network, because the show count is expected to be 1. The
            // events are cleared by load_one.
            SetUp();
            configure([&](auto& c) {
                c.ad_length = 3;
                c.reward_after_close = reward_after_close;
            });
            auto ad = load_one(*this, f);
            ASSERT_TRUE(ad && ad->can_show_ad()) << name(f);
            listen(*this, *ad);
            f.show(*this, *ad);
            // The ad is used up by the call to show(), before any frame has run.
            EXPECT_FALSE(ad->can_show_ad());
            run(kFrame);
            EXPECT_EQ(network().full_screen_on_screen(), f.format) << name(f);
            // One frame and 2.9 s make 175 frames, just short of the 3 s ad. The next 12 frames
            // pass its end.
            run(2.9);
            EXPECT_EQ(events_.back(), "paid") << name(f);
            run(0.2);
            std::vector<std::string> expected = {"background", "opened", "impression", "paid"};
            // The reward comes either before the game returns or after "closed", depending on the
            // setting. The plain formats have no such event in either case.
            if (f.rewarded && !reward_after_close) expected.push_back("reward");
            expected.insert(expected.end(), {"foreground", "closed"});
            if (f.rewarded && reward_after_close) expected.push_back("reward");
            EXPECT_THAT(events_, ElementsAreArray(expected)) << name(f);
            EXPECT_FALSE(network().full_screen_on_screen()) << name(f);
            EXPECT_EQ(network().shows(f.format), 1) << name(f);
        }
}

TEST_F(FullScreen, APlayerWhoClosesEarlyLeavesHalfwayWithoutTheReward) {
    for (const Format& f : formats()) {
        SetUp();
        configure([](auto& c) {
            c.ad_length = 4;
            c.grant_reward = false;
        });
        auto ad = load_one(*this, f);
        listen(*this, *ad);
        f.show(*this, *ad);
        // What the player does was decided when the ad came on screen.
        configure([](auto& c) { c.grant_reward = true; });
        // Leaving halfway through a 4 s ad means closing at 2 s: 114 frames (1.9 s) are too early
        // and 126 (2.1 s) are enough. Had the changed setting counted, the ad would still be on
        // screen.
        run(1.9);
        EXPECT_NE(events_.back(), "closed") << name(f);
        run(0.2);
        EXPECT_THAT(events_, ElementsAre("background", "opened", "impression", "paid", "foreground",
                                         "closed"))
            << name(f);
    }
}

TEST_F(FullScreen, LoadFailuresReachTheCallbackWithoutAnAd) {
    configure([](auto& c) { c.fill = false; });
    for (const Format& f : formats()) {
        // The network is not reset between formats, so the 1 request expected below also shows
        // that requests are counted per format.
        events_.clear();
        std::shared_ptr<FullScreenAd> ad;
        f.load(*this, "unit/1", {}, ad);
        run(1);
        EXPECT_FALSE(ad) << name(f);
        EXPECT_THAT(events_, ElementsAre("failed to load 3")) << name(f);
        EXPECT_EQ(network().requests(f.format), 1) << name(f);
    }
}

TEST_F(FullScreen, AnAdShowsOnceAndNotAfterItExpires) {
    const Format f = format_of<adnet::InterstitialAd>(AdFormat::Interstitial);
    struct Case {
        const char* name;
        std::function<void(AdnetTest&, FullScreenAd&)> before;
        int code;
    };
    // Each row spoils a loaded ad in its own way before the show under test. "shown twice" plays
    // the ad once and clears its events, so that only the refusal of the second show is left.
    const std::vector<Case> cases = {
        {"shown twice",
         [&f](AdnetTest& t, FullScreenAd& ad) {
             f.show(t, ad);
             t.run(4);
             t.events_.clear();
         },
         4},
        {"expired", [](AdnetTest& t, FullScreenAd&) { t.run(11); }, 5},
        {"show failure",
         [](AdnetTest& t, FullScreenAd&) { t.configure([](auto& c) { c.fail_show = true; }); }, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        // An expiry of 10 s separates the rows: the 11 s wait passes it, while the second show in
        // "shown twice" comes about 5 s after the request and fails for being a repeat.
        configure([](auto& cfg) { cfg.expiry = 10; });
        auto ad = load_one(*this, f);
        listen(*this, *ad);
        c.before(*this, *ad);
        f.show(*this, *ad);
        run(4);
        EXPECT_THAT(events_, ElementsAre("failed to open " + std::to_string(c.code))) << c.name;
        EXPECT_FALSE(ad->can_show_ad()) << c.name;
    }
}

TEST_F(FullScreen, ADestroyedAdIsSilentButTheGameStillComesBack) {
    const Format f = format_of<adnet::RewardedAd>(AdFormat::Rewarded);
    auto ad = load_one(*this, f);
    listen(*this, *ad);
    f.show(*this, *ad);
    run(1);
    // One second in, the opening events are already noted. From here on the ad's own "reward" and
    // "closed" are silenced, but "foreground" comes from the platform and still arrives, so the
    // game is not left in the background.
    ad->destroy();
    run(3);
    EXPECT_THAT(events_, ElementsAre("background", "opened", "impression", "paid", "foreground"));
    EXPECT_FALSE(network().full_screen_on_screen());
    EXPECT_EQ(network().destroys(AdFormat::Rewarded), 1);
    EXPECT_FALSE(ad->can_show_ad());
}

TEST_F(FullScreen, RequestsAreRecordedWithTheirKeywordsAndResponses) {
    const Format f = format_of<adnet::RewardedInterstitialAd>(AdFormat::RewardedInterstitial);
    std::shared_ptr<FullScreenAd> ad;
    // Calls load directly because load_one sends an empty request, which would have no keywords to
    // record.
    f.load(*this, "unit/ri", AdRequest{{"racing"}}, ad);
    run(1);
    const auto log = network().request_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].format, AdFormat::RewardedInterstitial);
    EXPECT_EQ(log[0].ad_unit_id, "unit/ri");
    EXPECT_THAT(log[0].keywords, ElementsAre("racing"));
    ASSERT_TRUE(ad);
    EXPECT_THAT(ad->response_info().to_string(), ::testing::HasSubstr("unit/ri"));
}

TEST_F(FullScreen, ClickThroughReportsAClickAfterThePaidEvent) {
    configure([](auto& c) { c.click_through = true; });
    const Format f = format_of<adnet::AppOpenAd>(AdFormat::AppOpen);
    auto ad = load_one(*this, f);
    listen(*this, *ad);
    f.show(*this, *ad);
    // One frame is enough for the whole opening, from leaving the game to the click.
    run(kFrame);
    EXPECT_THAT(events_, ElementsAre("background", "opened", "impression", "paid", "clicked"));
}

}  // namespace
}  // namespace adnettest
