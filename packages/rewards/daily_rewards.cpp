/*
 * Derives the next reward from the latest claim, and each reward's opening day from that.
 */
#include "packages/rewards/daily_rewards.h"

#include "packages/rewards/reward_clock.h"

namespace rewards {

int64_t DailyRewards::opens_at(size_t index, int64_t now) const {
    const Streak s = streak(now);
    const size_t n = rewards.size();
    // Adding n keeps the unsigned subtraction from wrapping: n = 7, next = 5, index = 2 gives 4
    // days.
    const auto days_ahead = static_cast<int64_t>((index + n - s.next) % n);
    if (days_ahead == 0 && !s.claimed_today) return now;
    const RewardClock& clock = RewardClock::current();
    return clock.day_start(clock.local_day(now) + days_ahead + (s.claimed_today ? 1 : 0));
}

DailyRewards::Streak DailyRewards::streak(int64_t now) const {
    const auto last = claims().latest();
    if (!last || rewards.empty()) return {};
    const RewardClock& clock = RewardClock::current();
    const int64_t days_since = clock.local_day(now) - clock.local_day(last->second);
    // A skipped day gives the same default Streak as no claim at all.
    if (days_since > 1) return {};
    return {(last->first + 1) % rewards.size(), days_since == 0};
}

}  // namespace rewards
