/*
 * Runs the ads commands of the console through scripts and checks where they take effect: in the
 * ad network's configuration, on the simulated device, and in the ads values a script can expect.
 * Settings are read back directly from the network and the platform, while counters are compared
 * inside the scripts themselves. The ad network is a single shared instance, so its state must be
 * cleared around each test.
 */
#include <gtest/gtest.h>

#include "packages/adnet/ad_network.h"
#include "packages/adnet/banner_view.h"
#include "packages/adnet/interstitial_ad.h"
#include "tests/unit/console/console_fixture.h"

namespace console_test {
namespace {

class AdsConsoleTest : public ConsoleTest {
  protected:
    AdsConsoleTest() { adnet::AdNetwork::instance().reset(); }
    ~AdsConsoleTest() override { adnet::AdNetwork::instance().reset(); }
    // Returns a copy, so a value taken before a script runs does not show that script's changes;
    // call it again afterwards.
    adnet::NetworkConfig config() const { return adnet::AdNetwork::instance().config(); }
};

TEST_F(AdsConsoleTest, SettingsChangeTheNetworkAndTheDevice) {
    ASSERT_EQ(run("ads consent-required on\n"
                  "ads consent-error on\n"
                  "ads form-error on\n"
                  "ads fill off\n"
                  "ads latency 1.5\n"
                  "ads length 7\n"
                  "ads fail-load on\n"
                  "ads fail-show on\n"
                  "ads internet off\n"
                  "ads memory 1536\n"
                  "ads reward-after-close on\n"
                  "ads close-early on\n"
                  "ads expiry 30\n"),
              0)
        << out.str();
    const adnet::NetworkConfig c = config();
    EXPECT_TRUE(c.consent_required && c.consent_error && c.form_error && c.fail_load &&
                c.fail_show && c.reward_after_close);
    // close-early is stored the other way round: switching it on takes the reward away, and
    // switching it off below gives it back.
    EXPECT_FALSE(c.grant_reward);
    EXPECT_DOUBLE_EQ(c.expiry, 30);
    EXPECT_FALSE(c.fill);
    EXPECT_FALSE(c.internet);
    EXPECT_DOUBLE_EQ(c.latency, 1.5);
    EXPECT_DOUBLE_EQ(c.ad_length, 7);
    // The internet setting reaches both the network's configuration and the device; the memory
    // setting is looked up on the device.
    EXPECT_FALSE(app.platform().internet_reachable());
    EXPECT_EQ(app.platform().system_memory_mb(), 1536);
    ASSERT_EQ(run("ads close-early off\nads reward-after-close off\n"), 0) << out.str();
    EXPECT_TRUE(config().grant_reward);
    EXPECT_FALSE(config().reward_after_close);
}

TEST_F(AdsConsoleTest, BadSettingsAndFormatsAreScriptErrors) {
    // Covers a value that is not on or off, negative and fractional numbers, a word in place of a
    // number, an unknown setting, too few and too many arguments, an unknown ad format, and a
    // counter without its format.
    for (const char* line :
         {"ads fill maybe", "ads latency -1", "ads memory 2.5", "ads memory -3", "ads speed 3",
          "ads fill", "ads fill on off", "ads close-early yes", "ads expiry -5", "ads expiry soon",
          "expect ads.requests(video) == 0", "expect ads.shows == 0"}) {
        EXPECT_EQ(run(line), cargame::QaConsole::kScriptError) << line << "\n" << out.str();
    }
}

TEST_F(AdsConsoleTest, RootsCountRequestsShowsAndBannersOnScreen) {
    auto banner =
        adnet::BannerView::create("unit/b", adnet::AdSize::banner(), adnet::AdPosition::Top);
    banner->load_ad({});
    std::shared_ptr<adnet::InterstitialAd> interstitial;
    // The callback fills the local pointer later, while the script runs the game, so the pointer
    // has to stay alive until then.
    adnet::InterstitialAd::load("unit/i", {}, [&](auto ad, auto) { interstitial = ad; });
    // Requests count as soon as they are made. The banner is on screen only after the one-second
    // run, and it counts as shown without a separate call, unlike the interstitial.
    ASSERT_EQ(run("expect ads.requests(banner) == 1\n"
                  "expect ads.requests(interstitial) == 1\n"
                  "expect ads.visible_banners == 0\n"
                  "run 1\n"
                  "expect ads.visible_banners == 1\n"
                  "expect ads.shows(banner) == 1\n"
                  "expect ads.shows(interstitial) == 0\n"),
              0)
        << out.str();
    // Stops here if the load did not finish during that run; the next line uses the pointer.
    ASSERT_TRUE(interstitial);
    interstitial->show();
    ASSERT_EQ(run("run 0.1\n"
                  "expect ads.shows(interstitial) == 1\n"
                  "expect ads.requests(rewarded) == 0\n"),
              0)
        << out.str();
}

}  // namespace
}  // namespace console_test
