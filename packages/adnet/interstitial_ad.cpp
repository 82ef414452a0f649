/*
 * Shows the ad through the shared present(), with no reward callback.
 */
#include "packages/adnet/interstitial_ad.h"

namespace adnet {

void InterstitialAd::show() {
    present(nullptr);
}

}  // namespace adnet
