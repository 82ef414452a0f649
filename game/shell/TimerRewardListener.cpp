/*
 * Gives the base class its label, a function for reaching the timed-rewards instance and the
 * preference key; claims arrive through the OnTimerRewardClaimed operation.
 */
#include "game/shell/TimerRewardListener.h"

#include "game/shell/PrefKeys.h"
#include "packages/rewards/timed_rewards.h"

namespace {

rewards::RewardsBase* timed_rewards() {
    return rewards::TimedRewards::instance();
}

}  // namespace

void TimerRewardListener::describe(engine::TypeInfo<TimerRewardListener>& t) {
    t.op("OnTimerRewardClaimed", &TimerRewardListener::OnTimerRewardClaimed);
}

TimerRewardListener::TimerRewardListener()
    : RewardClaimListener({"timed rewards", &timed_rewards, PrefKeys::MY_REWARD_KEY, true}) {}
