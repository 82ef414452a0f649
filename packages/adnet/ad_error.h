#pragma once
// Why a load, a show or a consent step failed. The codes follow the usual
// ad-network meanings, so the game's logs read as on a phone.

#include <cstdint>
#include <string>

namespace adnet {

struct AdError {
    enum Code : int32_t {
        kInternal = 0,
        kInvalidRequest = 1,
        kNetwork = 2,
        kNoFill = 3,
        kAlreadyShown = 4,
        kExpired = 5,
        kShowFailed = 6,
        kNotReady = 7,
    };

    int32_t code = kInternal;
    std::string message;
    std::string domain = "adnet";

    static AdError internal() { return {kInternal, "Internal error."}; }
    static AdError invalid_request(std::string why) { return {kInvalidRequest, std::move(why)}; }
    static AdError network() { return {kNetwork, "Network error: the internet is not reachable."}; }
    static AdError no_fill() { return {kNoFill, "No fill."}; }
    static AdError already_shown() { return {kAlreadyShown, "The ad has already been shown."}; }
    static AdError expired() { return {kExpired, "The ad has expired."}; }
    static AdError show_failed() { return {kShowFailed, "The ad could not be shown."}; }

    // "code 3 (adnet): No fill."
    std::string to_string() const;
};

// The consent steps report errors of the same shape.
using FormError = AdError;

}  // namespace adnet
