#pragma once
// An ad between two moments of play that grants a reward once watched.

#include "packages/adnet/full_screen_ad.h"

namespace adnet {

class RewardedInterstitialAd final
    : public FullScreenFormat<RewardedInterstitialAd, AdFormat::RewardedInterstitial> {
  public:
    using FullScreenFormat::FullScreenFormat;

    // on_reward hears of the reward, before the close (or after it, as the network decides).
    void show(RewardCallback on_reward);
};

}  // namespace adnet
