// The console's way to the close button: `ads skip-after <s>`, `ads close`
// and the roots that read the full-screen ad on screen.

#include <gtest/gtest.h>

#include <memory>

#include "app/qa_console.h"
#include "packages/adnet/ad_network.h"
#include "packages/adnet/interstitial_ad.h"
#include "tests/support/game_scene.h"

namespace adsclosetest {
namespace {

using cargame::QaConsole;

// The network is one shared instance, so it is reset before and after each test; otherwise the
// length and skip delay set by one script would still hold in the next test.
class AdsCloseConsole : public gametest::GameScene {
  protected:
    AdsCloseConsole() { adnet::AdNetwork::instance().reset(); }
    ~AdsCloseConsole() override { adnet::AdNetwork::instance().reset(); }

    // An interstitial loaded through the network and shown; on screen after one frame.
    std::shared_ptr<adnet::InterstitialAd> show_interstitial() {
        std::shared_ptr<adnet::InterstitialAd> loaded;
        adnet::InterstitialAd::load(
            "unit/i", {},
            [&loaded](std::shared_ptr<adnet::InterstitialAd> ad, std::optional<adnet::AdError>) {
                loaded = std::move(ad);
            });
        // `loaded` is filled by the callback during this second. If the load fails it stays null
        // and is returned as such, so callers check it before going on.
        run_script("run 1\n");
        EXPECT_TRUE(loaded) << console_output();
        if (loaded) loaded->show();
        return loaded;
    }
};

// A malformed line is a script error, which is a different result from a failed expectation. The
// last line is refused because ads.full_screen takes no argument.
TEST_F(AdsCloseConsole, BadCloseAndSkipDelayLinesAreScriptErrors) {
    for (const char* line : {"ads close now", "ads skip-after -1", "ads skip-after soon",
                             "ads skip-after", "expect ads.full_screen(interstitial) == null"})
        EXPECT_EQ(run_script(line), QaConsole::kScriptError) << line << "\n" << console_output();
}

// With no ad up, the three roots read as null and can be compared without an error, while `ads
// close` fails and says why.
TEST_F(AdsCloseConsole, ClosingWithNothingToCloseIsAFailedExpectation) {
    EXPECT_EQ(run_script("expect ads.full_screen == null\n"
                         "expect ads.time_left == null\n"
                         "expect ads.can_close == null\n"),
              QaConsole::kPassed)
        << console_output();
    EXPECT_EQ(run_script("ads close\n"), QaConsole::kFailed) << console_output();
    EXPECT_NE(console_output().find("no full-screen ad is on screen"), std::string::npos)
        << console_output();
}

TEST_F(AdsCloseConsole, AnInterstitialClosesOnceItsSkipDelayIsOver) {
    ASSERT_EQ(run_script("ads length 6\nads skip-after 2.5\n"), QaConsole::kPassed)
        << console_output();
    // Read from the network itself, to show that the command changed its setting and did not
    // merely parse.
    EXPECT_DOUBLE_EQ(adnet::AdNetwork::instance().config().skip_after, 2.5);
    const auto ad = show_interstitial();
    ASSERT_TRUE(ad);
    // One frame puts the ad on screen; the 0.05 s allows for time already taken off its 6 s.
    EXPECT_EQ(run_script("frames 1\n"
                         "expect ads.full_screen == \"interstitial\"\n"
                         "expect ads.can_close == false\n"
                         "expect ads.time_left ~ 6 within 0.05\n"),
              QaConsole::kPassed)
        << console_output();
    EXPECT_EQ(run_script("ads close\n"), QaConsole::kFailed) << console_output();
    // After 2.5 s the delay is over but about 3.5 s of the ad remain, so the null at the end comes
    // from `ads close` and not from the ad running out. The frame in between lets the close take
    // effect.
    EXPECT_EQ(run_script("run 2.5\n"
                         "expect ads.can_close == true\n"
                         "ads close\n"
                         "frames 1\n"
                         "expect ads.full_screen == null\n"),
              QaConsole::kPassed)
        << console_output();
}

}  // namespace
}  // namespace adsclosetest
