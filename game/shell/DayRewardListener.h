#pragma once
// Records each daily-reward claim in "TotalScore", the customisation shop's
// balance.

#include <cstdint>

#include "game/shell/RewardClaimListener.h"

class DayRewardListener : public RewardClaimListener {
    ENGINE_COMPONENT(DayRewardListener, RewardClaimListener)
    static void describe(engine::TypeInfo<DayRewardListener>& t);

  public:
    DayRewardListener();

    void OnDayRewardClaimed(int32_t index) { record_claim(index); }
};
