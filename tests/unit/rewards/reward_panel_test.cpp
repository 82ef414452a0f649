// The reward panel: buttons usable exactly while their reward can be
// claimed, countdowns and amounts refreshed every frame, arrays that do not
// match the list, and the fixture scene as content builds it.

#include <filesystem>

#include "engine/app/application.h"
#include "engine/content/content_loader.h"
#include "packages/rewards/rewards_types.h"
#include "tests/unit/rewards/rewards_test_support.h"

namespace rewards_test {
namespace {

using rewards::DailyRewards;
using rewards::TimedRewards;

// Unlike `countdowns`, this reads each text without a null check, so use it only on panels whose
// amount objects are still alive.
std::vector<std::string> amounts(const rewards::RewardsBase& kind) {
    std::vector<std::string> out;
    for (const auto& t : kind.amount_texts) out.push_back(t->text());
    return out;
}

using RewardPanelTest = RewardsTest;

TEST_F(RewardPanelTest, TimedPanelFollowsClaimsAndTheClock) {
    TimedRewards* timed = make_panel<TimedRewards>();
    std::vector<int32_t>& heard = record_claims(*timed);
    tick();
    EXPECT_EQ(amounts(*timed), (std::vector<std::string>{"50 coins", "100 coins", "150 coins"}));
    EXPECT_EQ(countdowns(*timed), (std::vector<std::string>{"Claim", "Claim", "Claim"}));
    EXPECT_EQ(interactable(*timed), (std::vector<bool>{true, true, true}));

    // `click` goes through the binding made in `make_panel`, which calls `claim` with the button's
    // own index, so this covers the wiring as well as the claim.
    ASSERT_TRUE(timed->claim_buttons[1]->click());
    EXPECT_EQ(heard, std::vector<int32_t>{1});
    // Each `advance` is added to the frame before it: 0 + 1 + 3598 + 1 = 3600 seconds, so only the
    // last frame reaches the end of the interval.
    const struct {
        int64_t advance;
        const char* countdown;
        bool usable;
    } frames[] = {
        {0, "01:00:00", false},
        {1, "00:59:59", false},
        {3598, "00:00:01", false},
        {1, "Claim", true},
    };
    for (const auto& f : frames) {
        clock.time += f.advance;
        tick();
        EXPECT_EQ(countdowns(*timed), (std::vector<std::string>{"Claim", f.countdown, "Claim"}));
        EXPECT_EQ(interactable(*timed), (std::vector<bool>{true, f.usable, true}));
        // A locked button refuses the click and no listener hears of it. In the last frame the
        // click succeeds and claims again, which gives the second 1 in `heard`.
        EXPECT_EQ(timed->claim_buttons[1]->click(), f.usable);
    }
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 1}));
}

TEST_F(RewardPanelTest, DailyPanelOffersOnlyTheStreaksNextReward) {
    DailyRewards* daily = make_panel<DailyRewards>();
    tick();
    // 10:00 on the first day.
    EXPECT_EQ(countdowns(*daily), (std::vector<std::string>{"Claim", "14:00:00", "38:00:00"}));
    // From 10:00 it is 14 hours to midnight, when reward 1 can open, and 14 + 24 = 38 to reward 2.
    // Both countdowns assume that no day is missed.
    EXPECT_EQ(interactable(*daily), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(daily->claim_buttons[1]->click());

    ASSERT_TRUE(daily->claim_buttons[0]->click());
    tick();
    // Reward 0 now comes after 1 and 2, so its wait is 14 + 24 + 24 = 62 hours. Hours run past 24
    // because the countdown has no days part.
    EXPECT_EQ(countdowns(*daily), (std::vector<std::string>{"62:00:00", "14:00:00", "38:00:00"}));
    EXPECT_EQ(interactable(*daily), (std::vector<bool>{false, false, false}));

    clock.time = kMidnight + kDay;
    tick();
    EXPECT_EQ(countdowns(*daily), (std::vector<std::string>{"48:00:00", "Claim", "24:00:00"}));
    EXPECT_EQ(interactable(*daily), (std::vector<bool>{false, true, false}));
}

TEST_F(RewardPanelTest, ArraysOfOtherLengthsUseTheCommonLength) {
    // The shapes are in the order rewards, buttons, countdowns, amounts, and `shown` is the
    // smallest of the four: {2, 3, 3, 4} shows 2.
    const struct {
        PanelShape shape;
        size_t shown;
    } cases[] = {
        {{3, 3, 3, 3}, 3}, {{3, 2, 3, 3}, 2}, {{3, 3, 1, 3}, 1},
        {{2, 3, 3, 4}, 2}, {{3, 3, 3, 0}, 0}, {{0, 2, 2, 2}, 0},
    };
    for (const auto& c : cases) {
        const PanelShape& s = c.shape;
        SCOPED_TRACE(std::to_string(s.rewards) + " rewards, " + std::to_string(s.buttons) + "/" +
                     std::to_string(s.countdowns) + "/" + std::to_string(s.amounts));
        // A new world for each case drops the panel of the case before, so only one panel ticks
        // and logs.
        world = std::make_unique<engine::World>();
        TimedRewards* timed = make_panel<TimedRewards>(s);
        // With all buttons switched off first, a usable one proves that the tick switched it on.
        for (const auto& b : timed->claim_buttons) b->set_interactable(false);
        engine::LogCapture log;
        // Two frames but at most one warning: a mismatch must not be reported again every frame.
        tick();
        tick();
        const bool matched =
            s.buttons == s.rewards && s.countdowns == s.rewards && s.amounts == s.rewards;
        EXPECT_EQ(log.count(engine::LogLevel::Warning), matched ? 0 : 1);
        if (!matched) {
            EXPECT_TRUE(
                log.has(engine::LogLevel::Warning, "the panel shows " + std::to_string(c.shown)));
        }
        EXPECT_EQ(timed->panel_length(), c.shown);
        // Buttons past the common length stay unusable, and the countdowns past it stay empty.
        for (size_t i = 0; i < s.buttons; ++i)
            EXPECT_EQ(timed->claim_buttons[i]->interactable(), i < c.shown) << i;
        for (size_t i = 0; i < s.countdowns; ++i)
            EXPECT_EQ(timed->countdown_texts[i]->text(), i < c.shown ? "Claim" : "") << i;
    }
}

TEST_F(RewardPanelTest, ThePanelSkipsElementsWhoseObjectsAreGone) {
    TimedRewards* timed = make_panel<TimedRewards>();
    // The destroyed elements keep their places in the arrays as empty references, so the other
    // indices do not shift.
    world->destroy(&timed->claim_buttons[0]->game_object());
    world->destroy(&timed->countdown_texts[1]->game_object());
    tick();
    ASSERT_TRUE(timed->claim_buttons[2]->click());
    tick();
    // Each loss affects only itself: reward 0 still has its countdown without a button, and button
    // 1 still works without its countdown.
    EXPECT_EQ(countdowns(*timed), (std::vector<std::string>{"Claim", "(none)", "01:00:00"}));
    EXPECT_EQ(interactable(*timed), (std::vector<bool>{false, true, false}));
}

TEST_F(RewardPanelTest, TheFixtureSceneBuildsAWorkingPanel) {
    engine::Application::register_engine_types();
    rewards::register_types();
    const std::filesystem::path source(CARGAME_SOURCE_DIR);
    engine::ContentLoader content({source / "tests/fixtures", source / "content"});
    // The capture starts before the build, so that a scene that fails to build can print its
    // errors below.
    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene = content.build_scene("Rewards Panel");
    ASSERT_NE(scene, nullptr) << testing::PrintToString(log.texts(engine::LogLevel::Error));
    world->activate_scene(std::move(scene));
    tick();
    // The message is evaluated only when the check fails, so `front` is never called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;

    TimedRewards* timed = TimedRewards::instance();
    DailyRewards* daily = DailyRewards::instance();
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(amounts(*timed), (std::vector<std::string>{"50 coins", "100 coins", "5 gems"}));
    EXPECT_EQ(interactable(*daily), (std::vector<bool>{true, false, false}));
    std::vector<int32_t>& heard = record_claims(*timed);

    // The button is looked up by its path in the scene, not through `claim_buttons`, so the click
    // tests the binding written in the scene's content.
    auto* button =
        world->find_path("/Reward Canvas/Timed/Reward2/Claim")->get_component<engine::Button>();
    ASSERT_TRUE(button->click());
    tick();
    EXPECT_EQ(heard, std::vector<int32_t>{2});
    // The claim time is stored as decimal text under a key that ends in the reward's index. This
    // panel's keys contain `fixture` where those of panels built in code have `main`.
    EXPECT_EQ(prefs->get_string("rewards.timed.fixture.2"), std::to_string(clock.time));
    EXPECT_EQ(world->find_path("/Reward Canvas/Timed/Reward2/Claim/Countdown")
                  ->get_component<engine::Text>()
                  ->text(),
              "01:00:00");
    EXPECT_FALSE(button->interactable());
}

}  // namespace
}  // namespace rewards_test
