#pragma once
// How the simulated ad network and the device behave; set at run time by
// tests and the QA console. Times are seconds of real time.

#include <string>

namespace adnet {

struct NetworkConfig {
    // An ad is available for every request.
    bool fill = true;
    // Time from a request (or an initialise, a consent step) to its answer.
    double latency = 0.5;
    bool fail_load = false;
    bool fail_show = false;
    // How long a loaded full-screen ad can still be shown.
    double expiry = 3600;
    bool internet = true;
    // How long a full-screen ad stays on screen.
    double ad_length = 3;
    // How long an interstitial or app-open ad stays on screen before the
    // player may close it (the whole length when that is shorter). Rewarded
    // formats may be closed at any time, for no reward.
    double skip_after = 5;
    // Rewarded formats grant their reward after the close instead of before it.
    bool reward_after_close = false;
    // The player watches full-screen ads to the end; false: the player
    // closes them halfway through, and a rewarded one grants nothing.
    bool grant_reward = true;
    // The player taps every full-screen ad once it is on screen.
    bool click_through = false;
    std::string reward_type = "coins";
    double reward_amount = 10;
    // Micros of the currency earned by each impression.
    long long impression_value = 1500;
    std::string currency_code = "USD";

    // The consent form: whether this user must be asked, and the two failures.
    bool consent_required = false;
    bool consent_error = false;
    bool form_error = false;
    // How long the player takes to answer the form.
    double form_length = 2;

    // The screen in dp, portrait.
    int screen_width = 411;
    int screen_height = 891;
};

}  // namespace adnet
