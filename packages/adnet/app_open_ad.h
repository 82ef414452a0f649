#pragma once
// The ad shown when the player comes back to the game.

#include "packages/adnet/full_screen_ad.h"

namespace adnet {

class AppOpenAd final : public FullScreenFormat<AppOpenAd, AdFormat::AppOpen> {
  public:
    using FullScreenFormat::FullScreenFormat;

    void show();
};

}  // namespace adnet
