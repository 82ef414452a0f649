#pragma once
// One indexed banner of AdmobAdManager, filled in the editor: its ad unit id,
// screen position and size kind, and the flags that remember whether it is
// loaded and meant to be on screen.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/value_type.h"
#include "packages/adnet/ad_size.h"
#include "packages/adnet/ad_types.h"

struct bannerView {
    static constexpr const char* kTypeName = "bannerView";
    static void describe(engine::RecordInfo<bannerView>& r);

    enum class BannerAdSize {
        Banner = 0,
        MediumRectangle = 1,
        IABBanner = 2,
        Leaderboard = 3,
        adaptiveSize = 4
    };

    std::string BannerId;
    adnet::AdPosition BannerPosition = adnet::AdPosition::Bottom;
    BannerAdSize adSize = BannerAdSize::Banner;
    bool isAlwaysShowingAd = false;
    bool isAlreadyShowing = false;
    bool bannerLoaded = false;

    // The network's size for adSize, kept in _adsize.
    adnet::AdSize _AdSize();

  private:
    std::optional<adnet::AdSize> _adsize;
};

template <>
struct engine::EnumNames<bannerView::BannerAdSize> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"Banner", 0},
                {"MediumRectangle", 1},
                {"IABBanner", 2},
                {"Leaderboard", 3},
                {"adaptiveSize", 4}};
    }
};

template <>
struct engine::EnumNames<adnet::AdPosition> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"Top", 0},        {"Bottom", 1},      {"TopLeft", 2}, {"TopRight", 3},
                {"BottomLeft", 4}, {"BottomRight", 5}, {"Center", 6}};
    }
};
