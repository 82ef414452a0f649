#pragma once
// Opens the free-drive scene with an ad break: each time its object becomes
// active it shows the bottom banner, waits 3 s, shows an interstitial with
// the banners around it, and 2.3 s later hands "Free" to the loading screen.
// Enabling it again while it waits starts a second run.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class Loading;

class tofremode : public engine::Behaviour {
    ENGINE_COMPONENT(tofremode, engine::Behaviour)
    static void describe(engine::TypeInfo<tofremode>& t);

  public:
    static constexpr double kInterstitialDelay = 3;
    static constexpr double kBannerSwapDelay = 0.3;
    static constexpr double kLoadDelay = 2;
    static constexpr const char* kFreeScene = "Free";

    engine::Ref<Loading> loading;

    void on_enable() override;

  private:
    engine::Routine delayloading();
};
