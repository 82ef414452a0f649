#include "tests/game/startup/startup_fixture.h"

#include <string>

#include "game/shell/tofremode.h"

namespace tofremode_test {
namespace {

using adnet::AdFormat;

const std::string kMenu = "Startup Fixture Menu";
const std::string kFreeDrive = "/Free Drive";
const std::string kScreen = "/Canvas/Loading Screen";
// The ad manager's panel over the game while an interstitial is on its way.
const std::string kAdBreak = "/persistent/Ads/Ad Canvas/Loading Ad Panel";
constexpr double kSlack = 0.1;

class FreeDrive : public startup_fixture::Game {
  protected:
    static int interstitials() {
        return adnet::AdNetwork::instance().show_attempts(AdFormat::Interstitial);
    }
};

TEST_F(FreeDrive, AnAdBreakThenFreeThroughTheLoadingScreen) {
    boot_to_splash();
    load(kMenu);
    // As a paused level leaves it.
    engine::Time::set_time_scale(0);
    const int banners = adnet::AdNetwork::instance().visible_banners();
    const double from = game_time();
    obj(kFreeDrive)->set_active(true);
    EXPECT_EQ(engine::Time::time_scale(), 1);
    run(1);
    EXPECT_GT(adnet::AdNetwork::instance().visible_banners(), banners);

    run(2 - kSlack);
    EXPECT_FALSE(active(kAdBreak));
    run(2 * kSlack);
    EXPECT_TRUE(active(kAdBreak));
    EXPECT_FALSE(active(kScreen));

    // The ad holds game time while it shows; the waits go by game time.
    ASSERT_TRUE(run_until([&] { return active(kScreen); }, 30));
    EXPECT_EQ(interstitials(), 1);
    EXPECT_GE(game_time() - from, 3 + 0.3 + 2 - 1e-6);
    EXPECT_EQ(scene_name(), kMenu);
    const double shown = game_time();
    ASSERT_TRUE(run_until_scene("Free", 10));
    EXPECT_GE(game_time() - shown, 1 / 0.3 - 1e-4);
}

TEST_F(FreeDrive, WithoutALoadingScreenTheBreakEndsInTheMenu) {
    load(kMenu);
    component<tofremode>(kFreeDrive)->loading = nullptr;
    obj(kFreeDrive)->set_active(true);
    run(6);
    EXPECT_EQ(scene_name(), kMenu);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "loading is not set"));
}

}  // namespace
}  // namespace tofremode_test
