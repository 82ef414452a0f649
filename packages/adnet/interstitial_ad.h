#pragma once
// An ad between two moments of play.

#include "packages/adnet/full_screen_ad.h"

namespace adnet {

class InterstitialAd final : public FullScreenFormat<InterstitialAd, AdFormat::Interstitial> {
  public:
    using FullScreenFormat::FullScreenFormat;

    void show();
};

}  // namespace adnet
