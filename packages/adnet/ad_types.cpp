/*
 * Converts ad formats to and from their text names, and screen positions to names.
 */
#include "packages/adnet/ad_types.h"

#include <array>

namespace adnet {

namespace {

// Indexed by the enum's value, so the order here must follow AdFormat; a swapped pair would
// mislabel formats in both directions.
constexpr std::array<std::string_view, kFormatCount> kFormatNames = {
    "banner", "interstitial", "app_open", "rewarded", "rewarded_interstitial"};

}  // namespace

std::string_view format_name(AdFormat format) {
    return kFormatNames[static_cast<size_t>(format)];
}

// The match is exact and case-sensitive; an unknown or empty name gives nullopt.
std::optional<AdFormat> format_from_name(std::string_view name) {
    for (size_t i = 0; i < kFormatNames.size(); ++i)
        if (kFormatNames[i] == name) return static_cast<AdFormat>(i);
    return std::nullopt;
}

std::string_view position_name(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top-left";
        case AdPosition::TopRight:
            return "top-right";
        case AdPosition::BottomLeft:
            return "bottom-left";
        case AdPosition::BottomRight:
            return "bottom-right";
        case AdPosition::Center:
            return "centre";
    }
    // Reached when the value is none of the enumerators, such as one made by a cast.
    return "centre";
}

}  // namespace adnet
