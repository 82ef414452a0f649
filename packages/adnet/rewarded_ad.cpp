/*
 * Passes the caller's reward callback to present(), which runs the showing.
 */
#include "packages/adnet/rewarded_ad.h"

namespace adnet {

void RewardedAd::show(RewardCallback on_reward) {
    present(std::move(on_reward));
}

}  // namespace adnet
