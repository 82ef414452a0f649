/*
 * Checks how the ad overlay draws the simulated network's banners and full-screen ads, and which
 * pointer input it keeps from the game. Tests put an ad up through the fixture, let simulated time
 * pass with run(), then compare the drawn rects and texts, the network's state and the order of
 * events recorded in events_. A click only starts a close: the tests run a further frame before
 * they look for its effect. Tests that loop over cases call SetUp() and TearDown() around each
 * case, so no ad, event or reward count carries over to the next.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/game/ad_overlay/ad_overlay_fixture.h"

namespace adoverlaytest {
namespace {

using adnet::AdFormat;
using adnet::AdPosition;
using adnet::AdSize;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// One step of simulated time. run(kFrame) is the shortest wait after which a click on the close
// button is expected to have taken effect.
constexpr double kFrame = adnettest::kFrame;

// Compares within a thousandth of a pixel, because the density is a fraction (720 / 411) and sizes
// scaled by it are not whole numbers. `what` names the failing case, which matters where one test
// loops over many.
void expect_near(const engine::Rect& actual, const engine::Rect& expected,
                 const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

std::string name(AdFormat format) {
    return std::string(adnet::format_name(format));
}

// With no ad up, even the spot where a full-screen ad has its close button must let both halves of
// a click through to the UI below.
TEST_F(AdOverlayTest, NothingOnScreenDrawsNothingAndTakesNoPointer) {
    const auto& frame = draw();
    EXPECT_THAT(frame.ui_rects(), IsEmpty());
    EXPECT_THAT(frame.ui_texts(), IsEmpty());
    const Claimed claimed = click(close_button_centre());
    EXPECT_FALSE(claimed.press);
    EXPECT_FALSE(claimed.release);
}

TEST_F(AdOverlayTest, EachBannerLandsAtItsAnchoredPlaceWithItsRealSize) {
    // With the density at about 1.752, a 320x50 dp banner is about 560.6 x 87.6 px.
    const float w = 320 * kDensity;
    const float h = 50 * kDensity;
    struct Case {
        AdSize size;
        AdPosition position;
        engine::Rect expected;
        const char* label;
    };
    // Rects are in UI space, where y grows upwards: a top banner starts at y = 720 - 87.6 = 632.4
    // and a bottom one at 0. Centred ones start at x = (1280 - 560.6) / 2 = 359.7. Labels give the
    // size in dp, not in pixels.
    const std::vector<Case> cases = {
        {AdSize::banner(), AdPosition::Top, {(1280 - w) / 2, 720 - h, w, h}, "Test ad · 320x50"},
        {AdSize::banner(), AdPosition::Bottom, {(1280 - w) / 2, 0, w, h}, "Test ad · 320x50"},
        {AdSize::banner(), AdPosition::TopLeft, {0, 720 - h, w, h}, "Test ad · 320x50"},
        {AdSize::banner(), AdPosition::TopRight, {1280 - w, 720 - h, w, h}, "Test ad · 320x50"},
        {AdSize::banner(), AdPosition::BottomLeft, {0, 0, w, h}, "Test ad · 320x50"},
        {AdSize::banner(), AdPosition::BottomRight, {1280 - w, 0, w, h}, "Test ad · 320x50"},
        {AdSize::banner(),
         AdPosition::Center,
         {(1280 - w) / 2, (720 - h) / 2, w, h},
         "Test ad · 320x50"},
        // 300x250 dp is 525.5x437.9 px.
        {AdSize::medium_rectangle(),
         AdPosition::Center,
         {(1280 - 300 * kDensity) / 2, (720 - 250 * kDensity) / 2, 300 * kDensity, 250 * kDensity},
         "Test ad · 300x250"},
        // Full width is the network screen's 411 dp (the window's height), 62 dp high.
        {AdSize::anchored_adaptive(AdSize::kFullWidth),
         AdPosition::Bottom,
         {(1280 - 720) / 2.0f, 0, 720, 62 * kDensity},
         "Test ad · 411x62"},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp() once before the body and runs TearDown() once more
        // after it, so both have to bear being repeated.
        SetUp();
        show_banner(c.size, c.position);
        const std::string what = std::string(adnet::position_name(c.position)) + " " + c.label;
        const auto& frame = draw();
        // Border and fill, in that order. This has to be an ASSERT, since the lines below index
        // both rects.
        ASSERT_EQ(frame.ui_rects().size(), 2u) << what;
        expect_near(frame.ui_rects()[0], c.expected, what);
        // The fill sits inside its border.
        const engine::Rect fill = frame.ui_rects()[1];
        EXPECT_GT(fill.x, c.expected.x) << what;
        EXPECT_LT(fill.width, c.expected.width) << what;
        EXPECT_THAT(texts(), ElementsAre(c.label)) << what;
        // The label's rect is the whole banner, not just the area inside the border.
        expect_near(frame.ui_texts()[0].rect, c.expected, what + " label");
        TearDown();
    }
}

TEST_F(AdOverlayTest, TheDensityFitsTheNetworkScreenToTheWindowsShorterSide) {
    // Both orientations give 720 / 411, about 1.752: the shorter sides are matched whichever way
    // the window lies. The longer side plays no part; 891 dp at this density would be about 1561
    // px, more than the window's 1280.
    EXPECT_FLOAT_EQ(cargame::ad_density({1280, 720}, 411, 891), kDensity);
    EXPECT_FLOAT_EQ(cargame::ad_density({720, 1280}, 411, 891), kDensity);
    // A minimised window or an empty network screen draws at one pixel a dp.
    EXPECT_FLOAT_EQ(cargame::ad_density({0, 0}, 411, 891), 1);
    EXPECT_FLOAT_EQ(cargame::ad_density({1280, 720}, 0, 891), 1);
}

// Follows one 8 s ad through a click before the 5 s skip delay and one after it. The clock runs on
// between the steps, so changing one run() shifts the countdown texts expected later.
TEST_F(AdOverlayTest, AnInterstitialCountsDownAndItsCloseButtonWakesAfterTheSkipDelay) {
    configure([](auto& c) {
        c.ad_length = 8;
        c.skip_after = 5;
    });
    show(AdFormat::Interstitial);
    draw();
    EXPECT_THAT(texts(), Contains("Interstitial"));
    EXPECT_THAT(texts(), Contains("Ad ends in 8 s"));
    const engine::UiTextDraw* x = text_draw("X");
    ASSERT_TRUE(x);
    // The colour of the X while it cannot be used yet, kept to show that it changes once the delay
    // has passed.
    const engine::Color inactive = x->runs[0].style.color;
    const engine::Rect button = cargame::full_screen_card_layout(kScreen, kDensity).close_button;
    expect_near(x->rect, button, "close button");
    // Inside the card's top-right corner.
    EXPECT_NEAR(button.x + button.width, 1280 - 24 * kDensity, 1e-3);
    // The top edge is y + height because y grows upwards; 24 dp is about 42 px.
    EXPECT_NEAR(button.y + button.height, 720 - 24 * kDensity, 1e-3);

    run(2);
    draw();
    EXPECT_THAT(texts(), Contains("Ad ends in 6 s"));
    // Too soon: the click is the overlay's, but the ad stays.
    const Claimed early = click(close_button_centre());
    EXPECT_TRUE(early.press);
    EXPECT_TRUE(early.release);
    run(kFrame);
    EXPECT_EQ(network().full_screen_on_screen(), AdFormat::Interstitial);
    EXPECT_THAT(events_, ElementsAre("background", "opened"));

    // Just over 5 s have now passed, counting the single frame above: the skip delay is over, and
    // a little under 3 s remain, shown as 3.
    run(3);
    draw();
    EXPECT_THAT(texts(), Contains("Ad ends in 3 s"));
    EXPECT_NE(text_draw("X")->runs[0].style.color, inactive);
    click(close_button_centre());
    run(kFrame);
    EXPECT_THAT(events_, ElementsAre("background", "opened", "foreground", "closed"));
    EXPECT_FALSE(network().full_screen_on_screen());
    EXPECT_THAT(draw().ui_rects(), IsEmpty());
    // Its own end, later, closes nothing again.
    run(4);
    EXPECT_THAT(events_, ElementsAre("background", "opened", "foreground", "closed"));
}

// Interstitial and app open ads can be closed after the smaller of skip delay and length; both
// rewarded formats can be closed at once, whatever the delay. An interstitial of 3 s with a delay
// of 5 s therefore never becomes closable: it ends at 3 s first.
TEST_F(AdOverlayTest, TheSkipDelayIsTheWholeLengthWhenTheAdIsShorter) {
    struct Case {
        AdFormat format;
        double length;
        double skip_after;
        // Seconds until a close is accepted, or until the ad ends by itself when this equals the
        // length.
        double closable_after;
    };
    const std::vector<Case> cases = {
        {AdFormat::Interstitial, 10, 5, 5}, {AdFormat::AppOpen, 10, 2, 2},
        {AdFormat::AppOpen, 10, 0, 0},      {AdFormat::Interstitial, 3, 5, 3},
        {AdFormat::Rewarded, 10, 5, 0},     {AdFormat::RewardedInterstitial, 10, 5, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        configure([&c](auto& cfg) {
            cfg.ad_length = c.length;
            cfg.skip_after = c.skip_after;
        });
        show(c.format);
        const std::string what = name(c.format) + " skip " + std::to_string(c.skip_after);
        if (c.closable_after > 0) {
            // Stops two frames short of the moment, where a close must still be refused, then runs
            // those two frames to reach it. For a delay of 5 s the refusal is checked just before
            // 5 s and the acceptance at 5 s.
            run(c.closable_after - 2 * kFrame);
            EXPECT_FALSE(network().full_screen_showing()->can_close) << what;
            EXPECT_FALSE(network().close_full_screen()) << what;
            run(2 * kFrame);
        }
        const auto showing = network().full_screen_showing();
        if (c.closable_after < c.length) {
            ASSERT_TRUE(showing) << what;
            EXPECT_TRUE(showing->can_close) << what;
            EXPECT_TRUE(network().close_full_screen()) << what;
        } else {
            // It has ended by itself.
            EXPECT_FALSE(showing) << what;
            EXPECT_FALSE(network().close_full_screen()) << what;
        }
        // Whether it was closed or ran out, the ad must be gone a frame later.
        run(kFrame);
        EXPECT_FALSE(network().full_screen_on_screen()) << what;
        TearDown();
    }
}

// Runs both rewarded formats with the reward set to come before and after the close, since neither
// order may pay for an ad closed early or pay twice for one watched through.
TEST_F(AdOverlayTest, ARewardedAdClosedEarlyPaysNothingAndOneWatchedToTheEndPaysOnce) {
    for (const AdFormat format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial})
        for (const bool reward_after_close : {false, true}) {
            const std::string what =
                name(format) + (reward_after_close ? " reward after close" : "");
            SetUp();
            configure([&](auto& c) {
                c.ad_length = 4;
                c.reward_after_close = reward_after_close;
            });
            show(format);
            draw();
            EXPECT_THAT(texts(), Contains(::testing::HasSubstr("only when you watch to the end")))
                << what;
            run(1);
            EXPECT_TRUE(click(close_button_centre()).release) << what;
            run(kFrame);
            EXPECT_THAT(events_, ElementsAre("background", "opened", "foreground", "closed"))
                << what;
            // Runs past the 4 s at which the closed ad would have ended, so a reward still pending
            // from it would show up here.
            run(4);
            EXPECT_EQ(rewards_, 0) << what;
            EXPECT_THAT(events_, Not(Contains("reward"))) << what;

            // A second ad in the same set-up, left to run its full 4 s; the count of 1 is its
            // reward alone.
            show(format);
            run(4);
            EXPECT_EQ(rewards_, 1) << what;
            EXPECT_FALSE(network().full_screen_on_screen()) << what;
            // Gone by itself: a click now is the UI's.
            EXPECT_FALSE(click(close_button_centre()).press) << what;
            // Time for a repeated reward to arrive, if there were one.
            run(4);
            EXPECT_EQ(rewards_, 1) << what;
            TearDown();
        }
}

// The overlay claims press and release in all five cases, even on the backdrop, so nothing behind
// a full-screen ad gets the pointer. What differs is whether the ad closes, and a drag onto or off
// the button must not close it.
TEST_F(AdOverlayTest, OnlyAPressAndReleaseBothOnTheCloseButtonCloseTheAd) {
    const glm::vec2 close = close_button_centre();
    const glm::vec2 card_centre{640, 360};
    const glm::vec2 backdrop{4, 4};
    struct Case {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"card", card_centre, card_centre, false},
        {"backdrop", backdrop, backdrop, false},
        {"pressed on close, released on the card", close, card_centre, false},
        {"pressed on the card, released on close", card_centre, close, false},
        {"close", close, close, true},
    };
    for (const Case& c : cases) {
        SetUp();
        configure([](auto& cfg) { cfg.ad_length = 10; });
        // A rewarded ad may be closed at once: only where the pointer goes matters.
        show(AdFormat::Rewarded);
        const Claimed claimed = press_release(c.press, c.release);
        EXPECT_TRUE(claimed.press) << c.name;
        EXPECT_TRUE(claimed.release) << c.name;
        run(kFrame);
        EXPECT_EQ(network().full_screen_on_screen().has_value(), !c.closes) << c.name;
        EXPECT_EQ(std::count(events_.begin(), events_.end(), "closed"), c.closes ? 1 : 0) << c.name;
        TearDown();
    }
}

// Press and release arrive with no frame between them, so the overlay cannot rely on seeing the
// button held. The first tap, mid-card, shows that such a tap is claimed without closing the ad.
TEST_F(AdOverlayTest, AQuickTapOnTheCloseButtonInsideOneFrameClosesTheAd) {
    configure([](auto& c) { c.ad_length = 10; });
    show(AdFormat::Rewarded);
    EXPECT_TRUE(quick_tap({640, 360}));
    run(kFrame);
    ASSERT_TRUE(network().full_screen_on_screen().has_value());
    EXPECT_TRUE(quick_tap(close_button_centre()));
    run(kFrame);
    EXPECT_FALSE(network().full_screen_on_screen().has_value());
    EXPECT_EQ(std::count(events_.begin(), events_.end(), "closed"), 1);
}

TEST_F(AdOverlayTest, ABannerTakesATapOnItAndLeavesTheRestOfTheScreenToTheGame) {
    show_banner(AdSize::banner(), adnet::AdPosition::Top);
    // Window coordinates, where y grows downwards: y = 10 falls within the top banner's 87.6 px
    // and y = 400 well below it. ad_under() takes screen coordinates, hence the conversion.
    const glm::vec2 on_banner{640, 10}, below{640, 400};
    EXPECT_EQ(cargame::AdOverlay::ad_under(cargame::window_to_screen(on_banner, kScreen), kScreen),
              "the 320x50 banner at top");
    EXPECT_EQ(cargame::AdOverlay::ad_under(cargame::window_to_screen(below, kScreen), kScreen), "");
    const Claimed claimed = click(on_banner);
    EXPECT_TRUE(claimed.press);
    EXPECT_TRUE(claimed.release);
    EXPECT_FALSE(click(below).press);
    EXPECT_TRUE(quick_tap(on_banner));
}

// Destroying the ad object while its ad is up silences its "closed" event and its reward, but the
// ad stays up until closed and "foreground" must still come, or the game would stay in the
// background.
TEST_F(AdOverlayTest, ADestroyedAdClosedEarlyIsSilentButTheGameComesBack) {
    configure([](auto& c) { c.ad_length = 10; });
    show(AdFormat::Rewarded);
    ad_->destroy();
    click(close_button_centre());
    run(kFrame);
    EXPECT_THAT(events_, ElementsAre("background", "opened", "foreground"));
    EXPECT_FALSE(network().full_screen_on_screen());
    // Goes past the ad's full 10 s, so a late reward or a second close would be caught.
    run(11);
    EXPECT_EQ(rewards_, 0);
    EXPECT_THAT(events_, ElementsAre("background", "opened", "foreground"));
}

// Full-screen ads stack: the network reports the newest one, and one click closes that one alone.
// The rewarded ad is shown second because it can be closed at once, with no skip delay to wait
// for.
TEST_F(AdOverlayTest, TheLastFullScreenAdToComeIsInFrontAndClosesFirst) {
    configure([](auto& c) { c.ad_length = 10; });
    show(AdFormat::Interstitial);
    const auto first = ad_;
    show(AdFormat::Rewarded);
    EXPECT_EQ(network().full_screen_on_screen(), AdFormat::Rewarded);
    click(close_button_centre());
    run(kFrame);
    // The interstitial is still up behind it.
    EXPECT_EQ(network().full_screen_on_screen(), AdFormat::Interstitial);
    draw();
    EXPECT_THAT(texts(), Contains("Interstitial"));
}

}  // namespace
}  // namespace adoverlaytest
