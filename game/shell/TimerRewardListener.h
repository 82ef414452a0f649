#pragma once
// Records each timed-reward claim under "MY_REWARD_KEY", logging the
// reward's unit and amount first.

#include <cstdint>

#include "game/shell/RewardClaimListener.h"

class TimerRewardListener : public RewardClaimListener {
    ENGINE_COMPONENT(TimerRewardListener, RewardClaimListener)
    static void describe(engine::TypeInfo<TimerRewardListener>& t);

  public:
    TimerRewardListener();

    void OnTimerRewardClaimed(int32_t index) { record_claim(index); }
};
