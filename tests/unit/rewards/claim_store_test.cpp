// Claim times in the preference store: flushed at each claim, read back by
// the next run, one set of keys per kind and save_id, and stored texts that
// are not times.

#include <limits>

#include "tests/unit/rewards/rewards_test_support.h"

namespace rewards_test {
namespace {

using rewards::DailyRewards;
using rewards::TimedRewards;

using ClaimStoreTest = RewardsTest;

TEST_F(ClaimStoreTest, AClaimIsOnDiskAtOnceAndHoldsAfterARestart) {
    TimedRewards* timed = make_panel<TimedRewards>();
    // Both panels share one save_id on purpose: the kind in the key, timed or daily, is what keeps
    // their claims apart.
    timed->save_id = "loading";
    DailyRewards* daily = make_panel<DailyRewards>({}, "Daily");
    daily->save_id = "loading";
    ASSERT_TRUE(timed->claim(2));
    ASSERT_TRUE(daily->claim(0));
    const std::string now = std::to_string(clock.time);
    // Decodes the file itself instead of asking the open store, so a claim held only in memory
    // would fail here.
    const std::optional<engine::PrefsData> file = prefs_test::decode_file(dir.main());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->at("rewards.timed.loading.2"), engine::PrefsValue(now));
    EXPECT_EQ(file->at("rewards.daily.loading.0"), engine::PrefsValue(now));

    // Stands in for a restart: a new world and a reopened store, so what the new panels know comes
    // from disk. The earlier panel pointers are not used past this point.
    world = std::make_unique<engine::World>();
    reopen_prefs();
    clock.time += 10;
    const struct {
        const char* save_id;
        bool locked;
    } cases[] = {{"loading", true}, {"shop", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save_id);
        TimedRewards* t = make_panel<TimedRewards>({}, std::string("Timed ") + c.save_id);
        DailyRewards* d = make_panel<DailyRewards>({}, std::string("Daily ") + c.save_id);
        t->save_id = d->save_id = c.save_id;
        // Reward 2 was claimed ten seconds ago and waits 3600 seconds in all, leaving 3590. Under
        // "shop" nothing was ever claimed, so nothing is left to wait.
        EXPECT_EQ(t->seconds_left(2), c.locked ? 3590 : 0);
        EXPECT_TRUE(t->is_claimable(0));
        EXPECT_EQ(d->is_claimable(0), !c.locked);
        // False in both cases: the second daily reward is closed ten seconds after the first was
        // claimed, and also while the first is still unclaimed.
        EXPECT_EQ(d->is_claimable(1), false);
    }
}

// Among the cases, "17e8" starts with valid digits, so a parser that stops at the first bad
// character would accept it. The twenty nines exceed any 64-bit integer. The last case is a
// plausible time stored as an int, and is refused for its type.
TEST_F(ClaimStoreTest, AStoredTextThatIsNotATimeCountsAsNeverClaimed) {
    const struct {
        const char* what;
        std::function<void(engine::Prefs&)> store;
    } cases[] = {
        {"letters", [](engine::Prefs& p) { p.set_string("rewards.timed.main.1", "soon"); }},
        {"empty", [](engine::Prefs& p) { p.set_string("rewards.timed.main.1", ""); }},
        {"trailing junk", [](engine::Prefs& p) { p.set_string("rewards.timed.main.1", "17e8"); }},
        {"negative", [](engine::Prefs& p) { p.set_string("rewards.timed.main.1", "-5"); }},
        {"too large",
         [](engine::Prefs& p) { p.set_string("rewards.timed.main.1", "99999999999999999999"); }},
        {"an int", [](engine::Prefs& p) { p.set_int("rewards.timed.main.1", 1700000000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<engine::World>();
        // The store lives on from case to case, so this overwrites the good time that the previous
        // case's claim left under the same key.
        c.store(*prefs);
        TimedRewards* timed = make_panel<TimedRewards>();
        engine::LogCapture log;
        // Two ticks but one warning expected below: the bad text is reported once, not every
        // frame.
        tick();
        tick();
        EXPECT_TRUE(timed->is_claimable(1));
        ASSERT_EQ(log.count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.has(engine::LogLevel::Warning,
                            "under rewards.timed.main.1 is not a time; reward 1 counts as never "
                            "claimed"));
        // Claiming replaces the bad text with a proper time, after which the reward locks as
        // usual.
        ASSERT_TRUE(timed->claim(1));
        EXPECT_EQ(prefs->get_string("rewards.timed.main.1"), std::to_string(clock.time));
        EXPECT_FALSE(timed->is_claimable(1));
    }
}

}  // namespace
}  // namespace rewards_test
