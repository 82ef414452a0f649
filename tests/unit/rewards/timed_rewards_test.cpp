// Timed rewards: each reward opens again interval_seconds after its own
// claim, lookups out of range, the single instance, a clock set back.

#include "packages/rewards/timed_rewards.h"

#include <limits>

#include "tests/unit/rewards/rewards_test_support.h"

namespace rewards_test {
namespace {

using rewards::TimedRewards;

class TimedRewardsTest : public RewardsTest {
  protected:
    // The base class is constructed first, so the world, clock and preferences are already in
    // place when this initialiser builds the panel.
    TimedRewards* timed = make_panel<TimedRewards>();
};

TEST_F(TimedRewardsTest, AClaimLocksOnlyItsRewardForOneInterval) {
    std::vector<int32_t>& heard = record_claims(*timed);
    const int64_t claimed_at = clock.time;
    ASSERT_TRUE(timed->claim(1));
    EXPECT_EQ(heard, std::vector<int32_t>{1});
    // The store holds the moment of the claim, not the moment the reward opens, so the wait is
    // worked out from the interval at each query.
    EXPECT_EQ(prefs->get_string("rewards.timed.main.1"), std::to_string(claimed_at));

    // `after` counts from the claim, not from the row before. The last row shows that the time
    // left stays at 0 and does not go negative long after opening.
    const struct {
        int64_t after;
        bool claimable;
        int64_t left;
    } cases[] = {
        {0, false, 3600}, {1, false, 3599}, {3599, false, 1}, {3600, true, 0}, {10 * kDay, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        clock.time = claimed_at + c.after;
        EXPECT_EQ(timed->is_claimable(1), c.claimable);
        EXPECT_EQ(timed->seconds_left(1), c.left);
        EXPECT_TRUE(timed->is_claimable(0));
        EXPECT_TRUE(timed->is_claimable(2));
    }
}

TEST_F(TimedRewardsTest, AClaimTooSoonWarnsAndChangesNothing) {
    std::vector<int32_t>& heard = record_claims(*timed);
    ASSERT_TRUE(timed->claim(0));
    const std::string stored = prefs->get_string("rewards.timed.main.0");
    // One second short of the interval of 3600, which is the 00:00:01 in the warning.
    clock.time += 3599;
    engine::LogCapture log;
    EXPECT_FALSE(timed->claim(0));
    EXPECT_EQ(log.texts(engine::LogLevel::Warning),
              std::vector<std::string>{
                  "TimedRewards on /Panel: reward 0 cannot be claimed yet (00:00:01 left)"});
    EXPECT_EQ(heard, std::vector<int32_t>{0});
    // A refused claim must not overwrite the stored time, or each early try would start the wait
    // afresh. One more second is therefore enough below.
    EXPECT_EQ(prefs->get_string("rewards.timed.main.0"), stored);
    clock.time += 1;
    EXPECT_TRUE(timed->claim(0));
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 0}));
}

TEST_F(TimedRewardsTest, IndicesOutOfRangeGiveOneErrorAndNothingElse) {
    std::vector<int32_t>& heard = record_claims(*timed);
    // Both neighbours of the valid range 0 to 2, and the extremes of the type.
    for (int32_t index :
         {-1, 3, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(index);
        engine::LogCapture log;
        EXPECT_EQ(timed->get_reward(index), nullptr);
        EXPECT_FALSE(timed->claim(index));
        EXPECT_FALSE(timed->is_claimable(index));
        // -1 marks a reward that does not exist, as 0 already means one that is open.
        EXPECT_EQ(timed->seconds_left(index), -1);
        // One error for each of the four calls above: `claim` must not report the same bad index
        // twice through its own checks.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 4);
        EXPECT_TRUE(log.has(engine::LogLevel::Error,
                            "TimedRewards on /Panel: get_reward(" + std::to_string(index) +
                                "): there is no such reward (the list holds 3)"));
    }
    EXPECT_TRUE(heard.empty());
    const rewards::Reward* last = timed->get_reward(2);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->unit, "coins");
    // The last of three coin rewards: 50 * (2 + 1) = 150.
    EXPECT_EQ(last->reward, 150);
}

TEST_F(TimedRewardsTest, ANegativeIntervalOpensAtOnceWithAWarning) {
    timed->interval_seconds = -60;
    engine::LogCapture log;
    tick();
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "interval_seconds -60 is negative"));
    // The clock does not move between the two claims, so the second succeeds only because the
    // negative interval leaves no wait.
    ASSERT_TRUE(timed->claim(0));
    EXPECT_TRUE(timed->claim(0));
}

TEST_F(TimedRewardsTest, TheInstanceIsTheLiveOne) {
    EXPECT_EQ(TimedRewards::instance(), timed);
    EXPECT_EQ(rewards::DailyRewards::instance(), nullptr);
    // A later one takes over; destroying the older one leaves it in place.
    TimedRewards* second = make_panel<TimedRewards>({}, "Second");
    EXPECT_EQ(TimedRewards::instance(), second);
    // The older panel may clear the instance only if it is still the current one. Clearing it
    // regardless would lose the second panel here.
    world->destroy(&timed->game_object());
    EXPECT_EQ(TimedRewards::instance(), second);
    world->destroy(second);
    EXPECT_EQ(TimedRewards::instance(), nullptr);

    make_panel<TimedRewards>({}, "Third");
    EXPECT_NE(TimedRewards::instance(), nullptr);
    // Tearing down the whole world must clear the instance too, or it would point to a destroyed
    // panel.
    world.reset();
    EXPECT_EQ(TimedRewards::instance(), nullptr);
}

TEST_F(TimedRewardsTest, AClockSetBackLocksARewardForOneIntervalAtMost) {
    ASSERT_TRUE(timed->claim(0));
    clock.time -= 30 * kDay;
    engine::LogCapture log;
    // Counted from the stored claim the wait would be 30 days and an hour, but it is cut to one
    // interval.
    EXPECT_EQ(timed->seconds_left(0), 3600);
    // The query that finds the claim in the future warns once.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "the clock was set back"));
    // Stored so: the next run does not lock it for the month again.
    const std::optional<engine::PrefsData> file = prefs_test::decode_file(dir.main());
    // This decodes the file itself and does not ask the store, so the corrected time must already
    // be on disk.
    ASSERT_TRUE(file);
    EXPECT_EQ(file->at("rewards.timed.main.0"), engine::PrefsValue(std::to_string(clock.time)));
    // The claim now counts as made at the set-back time, so one interval from there opens the
    // reward.
    clock.time += 3600;
    EXPECT_TRUE(timed->claim(0));
}

}  // namespace
}  // namespace rewards_test
