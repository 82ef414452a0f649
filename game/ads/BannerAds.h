#pragma once
// The game's 24 banner placements: each one banner size at one screen
// position, shown by its own operation and hidden by its group. The first
// show of a placement (and every show after a failed load) requests a new
// banner whose ad unit id is taken in turn from admobBannerIds; a loaded and
// a showing flag per placement remember what is on screen, so a loaded banner
// comes back without a new request and the app-open ad can step over exactly
// what is visible. On request, low-memory devices get no banners at all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "packages/adnet/ad_size.h"
#include "packages/adnet/ad_types.h"
#include "packages/adnet/banner_view.h"

class BannerAds : public engine::Behaviour {
    ENGINE_COMPONENT(BannerAds, engine::Behaviour)

    // The placements, in the order of their view fields.
    enum class Placement {
        Top,
        Bottom,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
        Center,
        RectangleTop,
        RectangleBottom,
        RectangleTopLeft,
        RectangleTopRight,
        RectangleBottomLeft,
        RectangleBottomRight,
        RectangleCenter,
        FullAdaptiveCentre,
        FullAdaptiveTop,
        FullAdaptiveBottom,
        CustomWidthAdaptiveCentre,
        CustomWidthAdaptiveTop,
        CustomWidthAdaptiveTopLeft,
        CustomWidthAdaptiveTopRight,
        CustomWidthAdaptiveBottom,
        CustomWidthAdaptiveBottomLeft,
        CustomWidthAdaptiveBottomRight,
    };
    static constexpr size_t kPlacementCount = 24;

    // The screen areas that are hidden together.
    enum class HideGroup { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Centre };

    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr int32_t kMinRamSize = 2048;

    static inline engine::Ref<BannerAds> instance;

    static void describe(engine::TypeInfo<BannerAds>& t);

    void awake() override;
    void start() override;

    void show_placement(Placement placement);
    void hide_group(HideGroup group);
    void hideAllAdmobBanners();
    void HideBannersForAppOpenAd();
    void ShowBannersForAppOpenAd();

    bool StopShowingAdsOnLowEndDevices = false;
    bool ShowTestAds = false;
    int32_t minRamSize = kMinRamSize;
    std::vector<std::string> admobBannerIds;
    float deviceRam = 0;
    int32_t bannerInc = 0;

  private:
    struct PlacementState {
        std::shared_ptr<adnet::BannerView> view;
        bool loaded = false;
        bool showing = false;
    };

    bool gate_closed() const;
    void checkForAdIds();
    adnet::AdRequest CreateAdRequest();
    std::shared_ptr<adnet::BannerView> showAdmobBanner(std::shared_ptr<adnet::BannerView> view,
                                                       adnet::AdSize size,
                                                       adnet::AdPosition position);
    std::string next_ad_unit_id();
    void ListenToAdEvents(const std::shared_ptr<adnet::BannerView>& view);
    void changeBannerBools(const std::shared_ptr<adnet::BannerView>& view, bool state);
    std::string view_ad_unit_id(size_t index) const;

    std::array<PlacementState, kPlacementCount> placements_;
    bool showAppOpenAd = false;
    bool isAdAlreadyShowing = false;
};
