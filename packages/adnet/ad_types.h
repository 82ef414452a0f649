#pragma once
// The plain records of the ad network: formats, screen positions, requests,
// paid values and rewards.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adnet {

enum class AdFormat { Banner, Interstitial, AppOpen, Rewarded, RewardedInterstitial };
inline constexpr int kFormatCount = 5;

// "banner", "interstitial", "app_open", "rewarded", "rewarded_interstitial".
std::string_view format_name(AdFormat format);
std::optional<AdFormat> format_from_name(std::string_view name);

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

std::string_view position_name(AdPosition position);

// What the game asks for; keywords narrow the ads chosen.
struct AdRequest {
    std::vector<std::string> keywords;
};

// What an impression earned: micros of the currency.
struct AdValue {
    int64_t value = 0;
    std::string currency_code;
};

// What a rewarded format grants once watched.
struct Reward {
    std::string type;
    double amount = 0;
};

// Every request the network received, in order (for tests and the console).
struct RequestRecord {
    AdFormat format = AdFormat::Banner;
    std::string ad_unit_id;
    std::vector<std::string> keywords;
};

}  // namespace adnet
