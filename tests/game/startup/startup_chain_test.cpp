/*
 * Follows the start-up chain from splash through loading to the menu, acting as the player does
 * and checking what shows at each moment. Waits are tested from both sides: just before the due
 * time nothing may have changed, just after it the change must be there. The other tests cover
 * relaunching, a frozen time scale, accepting twice, missing panels, the privacy page and the
 * shipped reward panel. Component pointers are looked up after each load, since a load replaces
 * the scene.
 */
#include "tests/game/startup/startup_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/manager_loading.h"
#include "game/shell/splah_to_loading.h"

namespace startup_chain_test {
namespace {

using Chain = startup_fixture::Game;

const std::string kPrivacy = "/Canvas/Privacy Panel";
const std::string kSplashArt = "/Canvas/Splash Art";
const std::string kRewardPanel = "/Canvas/Reward Panel";
const std::string kLoadingArt = "/Canvas/Loading Art";
// Half a frame and a little: "just before" and "just after" a due time.
constexpr double kSlack = 0.1;

TEST_F(Chain, FromLaunchToTheMenuAtTheTimesThePlayerSees) {
    boot_to_splash();
    EXPECT_EQ(engine::Platform::current().sleep_timeout(), engine::Platform::kSleepNever);
    // Stops at 2.9 s; the next run goes on to 3.1, so the notice has to appear in between.
    run(3 - kSlack);
    EXPECT_FALSE(active(kPrivacy));
    EXPECT_TRUE(active(kSplashArt));
    run(2 * kSlack);
    EXPECT_TRUE(active(kPrivacy));
    EXPECT_FALSE(active(kSplashArt));

    // Counted before the click, because accepting is what asks for more banners.
    const int banners_before = adnet::AdNetwork::instance().visible_banners();
    click(kPrivacy + "/Accept");
    EXPECT_FALSE(active(kPrivacy));
    EXPECT_TRUE(active(kSplashArt));
    const double accepted = game_time();
    // Banners asked for now show once the network has filled them.
    run(1);
    EXPECT_GT(adnet::AdNetwork::instance().visible_banners(), banners_before);
    ASSERT_TRUE(run_until_scene("Loading", 5));
    // The 5 s count from the click and include the second already run for the banners. The tiny
    // tolerance covers rounding in the summed frame times.
    EXPECT_GE(game_time() - accepted, 5 - 1e-6);
    EXPECT_LE(game_time() - accepted, 5 + kSlack);

    run(3 - kSlack);
    EXPECT_FALSE(active(kRewardPanel));
    EXPECT_TRUE(active(kLoadingArt));
    run(2 * kSlack);
    EXPECT_TRUE(active(kRewardPanel));
    EXPECT_FALSE(active(kLoadingArt));

    click(kRewardPanel + "/Close");
    // Closing the panel has no wait of its own: the next frame must already be in the menu.
    frame();
    EXPECT_EQ(scene_name(), startup_fixture::kMenuScene) << errors();
}

TEST_F(Chain, ThePrivacyNoticeComesBackOnEveryLaunch) {
    for (int launch = 0; launch < 2; ++launch) {
        // The save folder is kept, so an acceptance remembered there would show up as a missing
        // notice on the second pass.
        if (launch > 0) relaunch();
        load("Splash");
        run(3 - kSlack);
        EXPECT_FALSE(active(kPrivacy)) << "launch " << launch;
        run(2 * kSlack);
        ASSERT_TRUE(active(kPrivacy)) << "launch " << launch;
        click(kPrivacy + "/Accept");
        EXPECT_TRUE(run_until_scene("Loading", 6)) << "launch " << launch;
    }
}

TEST_F(Chain, ScenesThatWaitSetTheTimeScaleBackToOne) {
    struct Case {
        std::string scene;
        // Called twice for each case, false at 2.9 s and true at 3.1 s, so it must read the
        // current state without changing it.
        std::function<bool()> after_three_seconds;
    };
    const std::vector<Case> cases = {
        {"Startup Fixture ToSplash", [this] { return scene_name() == "Splash"; }},
        {"Splash", [this] { return active(kPrivacy); }},
    };
    for (const Case& c : cases) {
        // Frozen before the load: a scene that left the scale at 0 would never finish its wait.
        engine::Time::set_time_scale(0);
        load(c.scene);
        EXPECT_EQ(engine::Time::time_scale(), 1) << c.scene;
        run(3 - kSlack);
        EXPECT_FALSE(c.after_three_seconds()) << c.scene;
        run(2 * kSlack);
        EXPECT_TRUE(c.after_three_seconds()) << c.scene;
    }
}

TEST_F(Chain, AcceptingTwiceLoadsTheNextSceneOnce) {
    load("Splash");
    run(3 + kSlack);
    auto* splash = component<splah_to_loading>("/Manager");
    ASSERT_NE(splash, nullptr);
    // Calls ok() directly, because accepting hides the panel and its button could not be clicked a
    // second time.
    splash->ok();
    run(1);
    splash->ok();
    ASSERT_TRUE(run_until_scene("Loading", 5));
    // A second load would replace the scene, and the manager with it.
    const engine::Ref<manager_loading> manager(component<manager_loading>("/Manager"));
    ASSERT_TRUE(manager);
    // The second ok() came 1 s after the first, so a load of its own would be due about 1 s from
    // here, well within these 2 s.
    run(2);
    EXPECT_TRUE(manager);
}

TEST_F(Chain, APanelMissingFromTheSceneIsReported) {
    struct Case {
        std::string scene;
        std::function<void()> clear;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Splash", [this] { component<splah_to_loading>("/Manager")->privacy_panel = nullptr; },
         "privacy_panel is not set"},
        {"Loading", [this] { component<manager_loading>("/Manager")->dailyreward = nullptr; },
         "dailyreward is not set"},
    };
    for (const Case& c : cases) {
        load(c.scene);
        log.clear();
        // Needs the manager of the scene just loaded, and must run before the 3 s wait ends and
        // the panel is used.
        c.clear();
        run(3 + kSlack);
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << c.scene;
        EXPECT_TRUE(log.has(engine::LogLevel::Error, c.error)) << c.scene;
    }
}

TEST_F(Chain, ThePrivacyButtonOpensThePageSetInTheScene) {
    load("Splash");
    run(3 + kSlack);
    click(kPrivacy + "/Privacy");
    EXPECT_EQ(app().platform().opened_url(), "https://quenmoor.com/privacy");

    component<splah_to_loading>("/Manager")->privacyUrl = "file:///etc/passwd";
    click(kPrivacy + "/Privacy");
    // The count stays at the one page opened before, so the file address was refused and logged
    // without reaching the platform.
    EXPECT_EQ(app().platform().opened_urls().size(), 1u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

TEST_F(Chain, TheShippedRewardPanelRecordsClaimsOfBothKinds) {
    load("Loading");
    run(3 + kSlack);
    click(kRewardPanel + "/Timed/Reward0/Claim");
    click(kRewardPanel + "/Daily/Day0/Claim");
    // Only more than zero is asked, so the amounts in the shipped scene can change without
    // breaking this test.
    EXPECT_GT(prefs().get_int(PrefKeys::MY_REWARD_KEY), 0);
    EXPECT_GT(prefs().get_int(PrefKeys::TotalScore), 0);
    EXPECT_FALSE(prefs().has_key(PrefKeys::UserMoney));
}

}  // namespace
}  // namespace startup_chain_test
