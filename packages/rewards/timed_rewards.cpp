/*
 * Supplies the timed kind's opening rule: a reward's wait depends on its own last claim alone,
 * whatever happens to the others.
 */
#include "packages/rewards/timed_rewards.h"

#include <algorithm>

#include "engine/core/log.h"

namespace rewards {

void TimedRewards::describe(engine::TypeInfo<TimedRewards>& t) {
    t.field("interval_seconds", &TimedRewards::interval_seconds);
}

void TimedRewards::start() {
    RewardsBase::start();
    if (interval_seconds < 0)
        engine::Log::warning(owner() + ": interval_seconds " + std::to_string(interval_seconds) +
                             " is negative; the rewards open again at once after a claim");
}

int64_t TimedRewards::opens_at(size_t index, int64_t now) const {
    const std::optional<int64_t> last = claims().at(index);
    if (!last) return now;
    // Claimed at 1000 with an interval of 3600, it opens at 4600; with -5 it opens at 1000.
    return *last + std::max(0, interval_seconds);
}

}  // namespace rewards
