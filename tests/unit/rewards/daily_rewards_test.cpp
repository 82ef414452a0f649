// Daily rewards: one claim per calendar day along a streak that wraps round
// the list and starts again after a day without a claim.

#include "packages/rewards/daily_rewards.h"

#include "tests/unit/rewards/rewards_test_support.h"

namespace rewards_test {
namespace {

using rewards::DailyRewards;

class DailyRewardsTest : public RewardsTest {
  protected:
    std::vector<bool> claimable() {
        std::vector<bool> out;
        for (int32_t i = 0; i < static_cast<int32_t>(daily->rewards.size()); ++i)
            out.push_back(daily->is_claimable(i));
        return out;
    }

    DailyRewards* daily = make_panel<DailyRewards>();
};

struct Step {
    int64_t day;
    int64_t hour;
    std::vector<bool> claimable;
    int32_t claim;
    bool claimed;
};

TEST_F(DailyRewardsTest, OneClaimADayAlongAStreak) {
    const std::vector<Step> steps = {
        // The first claim takes reward 0, and only it.
        {0, 10, {true, false, false}, 1, false},
        {0, 10, {true, false, false}, 0, true},
        // Once a day: the rest of the day nothing opens.
        {0, 23, {false, false, false}, 1, false},
        {0, 23, {false, false, false}, 0, false},
        // A calendar day, not 24 hours: the next opens at midnight.
        {1, 0, {false, true, false}, 1, true},
        {2, 23, {false, false, true}, 2, true},
        // After the last, back to the first.
        {3, 1, {true, false, false}, 0, true},
        {4, 12, {false, true, false}, 1, true},
        // Day 5 missed: the streak starts again.
        {6, 9, {true, false, false}, 2, false},
        {6, 9, {true, false, false}, 0, true},
        {7, 9, {false, true, false}, 1, true},
    };
    std::vector<int32_t>& heard = record_claims(*daily);
    std::vector<int32_t> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE("day " + std::to_string(s.day) + " " + std::to_string(s.hour) + ":00, claim " +
                     std::to_string(s.claim));
        clock.time = kMidnight + s.day * kDay + s.hour * kHour;
        EXPECT_EQ(claimable(), s.claimable);
        engine::LogCapture log;
        EXPECT_EQ(daily->claim(s.claim), s.claimed);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), s.claimed ? 0 : 1);
        if (s.claimed) expected.push_back(s.claim);
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(DailyRewardsTest, AClockSetBackCountsTheLastClaimAsToday) {
    ASSERT_TRUE(daily->claim(0));
    clock.time -= 5 * kDay;
    EXPECT_EQ(claimable(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(daily->seconds_left(1), 14 * kHour);
    clock.time += 14 * kHour;
    EXPECT_TRUE(daily->claim(1));
}

TEST_F(DailyRewardsTest, TheInstanceIsTheLiveOne) {
    EXPECT_EQ(DailyRewards::instance(), daily);
    EXPECT_EQ(rewards::TimedRewards::instance(), nullptr);
    world->destroy(daily);
    EXPECT_EQ(DailyRewards::instance(), nullptr);
}

}  // namespace
}  // namespace rewards_test
