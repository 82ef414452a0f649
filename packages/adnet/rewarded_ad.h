#pragma once
// An ad the player chooses to watch for a reward.

#include "packages/adnet/full_screen_ad.h"

namespace adnet {

class RewardedAd final : public FullScreenFormat<RewardedAd, AdFormat::Rewarded> {
  public:
    using FullScreenFormat::FullScreenFormat;

    // on_reward hears of the reward, before the close (or after it, as the network decides).
    void show(RewardCallback on_reward);
};

}  // namespace adnet
