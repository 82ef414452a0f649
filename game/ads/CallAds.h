#pragma once
// The one door through which every scene asks for ads: the top banner, the
// bottom banner, the two top-corner banners and the interstitial. Each
// operation forwards to a fixed placement of BannerAds or to the interstitial
// of AdmobAdManager, whose own rules then apply.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class BannerAds;

class CallAds : public engine::Behaviour {
    ENGINE_COMPONENT(CallAds, engine::Behaviour)

    static inline engine::Ref<CallAds> instance;

    static void describe(engine::TypeInfo<CallAds>& t);

    // Runs `call` on the live facade; without one (a scene started on its
    // own) nothing is asked for and the caller goes on.
    template <class Call>
    static void ask(Call call) {
        if (CallAds* facade = instance.get()) call(*facade);
    }

    void start() override;

    void Show_Top_Banners();
    void hide_Top_Banners();
    void Show_Bottom_Banner();
    void Hide_Bottom_Banner();
    void Show_Double_banners();
    void Hide_Double_banners();
    void Show_intercetial();

  private:
    // The live placements, or null with an error naming the operation.
    static BannerAds* banner_ads(const char* operation);
};
