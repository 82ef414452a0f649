/*
 * Passes the caller's reward callback to present(), which runs the showing.
 */
#include "packages/adnet/rewarded_interstitial_ad.h"

namespace adnet {

void RewardedInterstitialAd::show(RewardCallback on_reward) {
    present(std::move(on_reward));
}

}  // namespace adnet
