/*
 * Sets up the claim-recording base class for the daily rewards. The rewards object is passed as a
 * function, so the constructor itself does not look it up.
 */
#include "game/shell/DayRewardListener.h"

#include "game/shell/PrefKeys.h"
#include "packages/rewards/daily_rewards.h"

namespace {

rewards::RewardsBase* daily_rewards() {
    return rewards::DailyRewards::instance();
}

}  // namespace

void DayRewardListener::describe(engine::TypeInfo<DayRewardListener>& t) {
    t.op("OnDayRewardClaimed", &DayRewardListener::OnDayRewardClaimed);
}

DayRewardListener::DayRewardListener()
    : RewardClaimListener({"daily rewards", &daily_rewards, PrefKeys::TotalScore, false}) {}
