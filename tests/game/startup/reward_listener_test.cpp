/*
 * Checks that claimed rewards reach the stored totals through the two listeners: timed claims add
 * to MY_REWARD_KEY, daily claims to TotalScore, and neither touches UserMoney. A claim on the
 * rewards object notifies the listener, which adds the amount to the stored value and saves it.
 * Fixture and tests share one set of prefs, which outlives a scene load, while the rewards and
 * listeners are made anew.
 */
#include "tests/game/startup/startup_fixture.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "game/shell/DayRewardListener.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/TimerRewardListener.h"
#include "packages/rewards/daily_rewards.h"
#include "packages/rewards/timed_rewards.h"

namespace reward_listener_test {
namespace {

// Selects a rewards object and its matching prefs key through rewards_of() and key_of(), so one
// table can cover both listeners.
enum class Kind { Timed, Daily };

// The fixture panel: timed rewards 50 coins, 100 coins, 5 gems; daily 100, 200, 500 coins.
class Listeners : public startup_fixture::Game {
  protected:
    void SetUp() override {
        // The panel has to be loaded before the listeners are added: they look for the rewards
        // when created and log an error if there are none.
        load("Rewards Panel");
        holder = world().create_object("Listeners");
        timer = holder->add_component<TimerRewardListener>();
        day = holder->add_component<DayRewardListener>();
    }

    // Asked for at each use, since loading the panel again brings new rewards objects.
    static rewards::RewardsBase* rewards_of(Kind kind) {
        if (kind == Kind::Timed) return rewards::TimedRewards::instance();
        return rewards::DailyRewards::instance();
    }
    static const char* key_of(Kind kind) {
        return kind == Kind::Timed ? PrefKeys::MY_REWARD_KEY : PrefKeys::TotalScore;
    }
    // What another run of the game would read from the save folder now.
    int32_t saved(const char* key) { return engine::Prefs(save.path()).get_int(key); }

    engine::GameObject* holder = nullptr;
    TimerRewardListener* timer = nullptr;
    DayRewardListener* day = nullptr;
};

TEST_F(Listeners, TwoTimedClaimsAddUpAndTouchNeitherBalance) {
    ASSERT_TRUE(rewards_of(Kind::Timed)->claim(0));
    ASSERT_TRUE(rewards_of(Kind::Timed)->claim(1));
    EXPECT_EQ(prefs().get_int(PrefKeys::MY_REWARD_KEY), 150);
    // Read through a second Prefs on the same folder, so a total that was set but not saved fails
    // here.
    EXPECT_EQ(saved(PrefKeys::MY_REWARD_KEY), 150);
    // Checks for the key itself, because a stored 0 would read the same as no entry.
    EXPECT_FALSE(prefs().has_key(PrefKeys::UserMoney));
    EXPECT_FALSE(prefs().has_key(PrefKeys::TotalScore));
    const std::vector<std::string> expected = {"coins", "50", "coins", "100"};
    std::vector<std::string> logged;
    // Other parts write to the same log level, so only the lines in question are kept; their order
    // then shows the unit before the amount for each claim.
    for (const std::string& line : log.texts(engine::LogLevel::Info))
        if (line == "coins" || line == "50" || line == "100") logged.push_back(line);
    EXPECT_EQ(logged, expected);
}

TEST_F(Listeners, ADailyClaimRaisesTheShopBalanceOnly) {
    ASSERT_TRUE(rewards_of(Kind::Daily)->claim(0));
    EXPECT_EQ(prefs().get_int(PrefKeys::TotalScore), 100);
    EXPECT_EQ(saved(PrefKeys::TotalScore), 100);
    EXPECT_FALSE(prefs().has_key(PrefKeys::UserMoney));
    EXPECT_FALSE(prefs().has_key(PrefKeys::MY_REWARD_KEY));
    EXPECT_FALSE(log.has(engine::LogLevel::Info, "coins"));
}

TEST_F(Listeners, AClaimWhileTheListenersAreInactiveChangesNoKey) {
    holder->set_active(false);
    // The claim itself still succeeds, since the rewards do not live on the holder; only the
    // listeners miss it.
    ASSERT_TRUE(rewards_of(Kind::Timed)->claim(0));
    ASSERT_TRUE(rewards_of(Kind::Daily)->claim(0));
    for (const char* key : {PrefKeys::MY_REWARD_KEY, PrefKeys::TotalScore, PrefKeys::UserMoney})
        EXPECT_FALSE(prefs().has_key(key)) << key;
}

TEST_F(Listeners, ListenersActiveAgainHearEachClaimOnce) {
    // If switching off left the old subscription in place, two rounds would make three of them and
    // a claim of 100 would count as 300.
    for (int i = 0; i < 2; ++i) {
        holder->set_active(false);
        holder->set_active(true);
    }
    ASSERT_TRUE(rewards_of(Kind::Timed)->claim(1));
    ASSERT_TRUE(rewards_of(Kind::Daily)->claim(0));
    EXPECT_EQ(prefs().get_int(PrefKeys::MY_REWARD_KEY), 100);
    EXPECT_EQ(prefs().get_int(PrefKeys::TotalScore), 100);
}

TEST_F(Listeners, TotalsAddToWhatIsStoredAndStopAtTheLimit) {
    struct Case {
        Kind kind;
        int32_t stored;
        int32_t expected;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Timed reward 0 gives 50 and daily reward 0 gives 100. From kMax - 10 either sum would
    // overflow int32_t, so the total has to stop at kMax instead of turning negative.
    const std::vector<Case> cases = {
        {Kind::Timed, 250, 300},
        {Kind::Daily, 250, 350},
        {Kind::Timed, kMax - 10, kMax},
        {Kind::Daily, kMax - 10, kMax},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(key_of(c.kind)) + " from " + std::to_string(c.stored));
        // Brings a fresh panel and fresh listeners, but the prefs carry over from the case before.
        SetUp();
        // Claim times of their own, so reward 0 is open in every case.
        rewards_of(c.kind)->save_id = "case" + std::to_string(i);
        prefs().set_int(key_of(c.kind), c.stored);
        ASSERT_TRUE(rewards_of(c.kind)->claim(0));
        EXPECT_EQ(prefs().get_int(key_of(c.kind)), c.expected);
    }
}

TEST_F(Listeners, BadClaimsAreReportedAndChangeNothing) {
    // Called directly, past the rewards' own claim(): 7 lies beyond the last reward and -1 before
    // the first.
    timer->OnTimerRewardClaimed(7);
    day->OnDayRewardClaimed(-1);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2);

    load("Empty");
    // Cleared after the load, so the count below holds just two errors from creating the listeners
    // and two from the calls.
    log.clear();
    engine::GameObject* alone = world().create_object("Alone");
    auto* lonely_timer = alone->add_component<TimerRewardListener>();
    auto* lonely_day = alone->add_component<DayRewardListener>();
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "there are no timed rewards to listen to"));
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "there are no daily rewards to listen to"));
    // Index 0 would be valid if there were rewards; here the listener has none to look it up in
    // and must report that.
    lonely_timer->OnTimerRewardClaimed(0);
    lonely_day->OnDayRewardClaimed(0);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 4);
    for (const char* key : {PrefKeys::MY_REWARD_KEY, PrefKeys::TotalScore})
        EXPECT_FALSE(prefs().has_key(key)) << key;
}

}  // namespace
}  // namespace reward_listener_test
