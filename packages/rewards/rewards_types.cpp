/*
 * Asks for the type info of the two concrete reward kinds, not their abstract base.
 */
#include "packages/rewards/rewards_types.h"

#include "packages/rewards/daily_rewards.h"
#include "packages/rewards/timed_rewards.h"

namespace rewards {

void register_types() {
    engine::class_of<TimedRewards>();
    engine::class_of<DailyRewards>();
}

}  // namespace rewards
