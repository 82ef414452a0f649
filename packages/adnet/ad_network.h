#pragma once
// The simulated ad network that the banner views, the full-screen formats,
// the start-up call and the consent form talk to. It holds how the network
// and the device behave (NetworkConfig, changed at run time), a record of
// every request, show and destroy per format, and what is on screen.
//
// Answers come on engine::ServiceThread, as a real network's do on a phone:
// the game's handlers must hand their work to the main thread. Every method
// here is safe from any thread.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "packages/adnet/ad_error.h"
#include "packages/adnet/ad_size.h"
#include "packages/adnet/ad_types.h"
#include "packages/adnet/network_config.h"

namespace adnet {

// A banner on screen, as the window draws it.
struct PlacedBanner {
    std::string ad_unit_id;
    AdSize size = AdSize::banner();
    AdPosition position = AdPosition::Top;
};

// The full-screen ad on screen, as the player sees it: what its countdown
// and its close button show. Times are seconds of real time.
struct FullScreenShowing {
    AdFormat format = AdFormat::Interstitial;
    double elapsed = 0;
    // Until it closes by itself.
    double time_left = 0;
    // The player may close it now.
    bool can_close = false;
};

// When a full-screen ad came on screen (service-thread time), how long it
// stays, and after how long the player may close it.
struct FullScreenTimes {
    double shown_at = 0;
    double length = 0;
    double skip_after = 0;
};

class FullScreenAd;

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class AdNetwork {
  public:
    static AdNetwork& instance();
    ~AdNetwork();

    NetworkConfig config() const;
    void configure(const std::function<void(NetworkConfig&)>& change);
    // Default behaviour, no records, not initialised, nothing on screen, consent unknown.
    void reset();

    int32_t requests(AdFormat format) const;
    // Banners: each time one comes on screen. Full-screen formats: each one opened.
    int32_t shows(AdFormat format) const;
    // Every show call, including those that failed.
    int32_t show_attempts(AdFormat format) const;
    int32_t destroys(AdFormat format) const;
    std::vector<RequestRecord> request_log() const;

    int32_t visible_banners() const;
    std::vector<PlacedBanner> banners_on_screen() const;
    // The last full-screen ad to come on screen, while it is there.
    std::optional<AdFormat> full_screen_on_screen() const;
    std::optional<FullScreenShowing> full_screen_showing() const;
    // The player presses the close button of the full-screen ad on screen.
    // False when none is there or its skip delay is not over: nothing
    // happens. Otherwise the ad closes on the service thread, in the order of
    // a close at its end (the game comes back, then the closed event), and a
    // rewarded format grants nothing.
    bool close_full_screen();

    bool initialized() const;
    int32_t initialize_calls() const;
    ConsentStatus consent_status() const;
    int32_t consent_updates() const;
    int32_t consent_forms_shown() const;

    // ---- for the ad classes ----
    // Why a request for this unit fails under the current behaviour, if it does.
    std::optional<AdError> load_outcome(const std::string& ad_unit_id) const;
    void record_request(AdFormat format, const std::string& ad_unit_id,
                        const std::vector<std::string>& keywords);
    void record_show_attempt(AdFormat format);
    void record_destroy(AdFormat format);
    std::string next_response_id();
    uint64_t next_banner_id();
    // A banner's place on screen; nullopt takes it off.
    void place_banner(uint64_t banner_id, std::optional<PlacedBanner> placed);
    // `close` ends the showing when the player closes the ad (on the service thread).
    void enter_full_screen(const FullScreenAd& ad, AdFormat format, FullScreenTimes times,
                           std::function<void()> close);
    void leave_full_screen(const FullScreenAd& ad);
    // When the network will have started (service-thread time), the first
    // call since the start (or a reset) setting it `latency` from `now`.
    double begin_initialize(double now);
    void finish_initialize();
    void set_consent_status(ConsentStatus status);
    void record_consent_update();
    void record_consent_form();

    // The phone puts the game in the background while a full-screen ad
    // covers it, and brings it back after; the notice reaches the game on
    // the main thread.
    static void send_game_to_background(bool background);

  private:
    AdNetwork();

    struct Counts {
        int32_t requests = 0;
        int32_t shows = 0;
        int32_t show_attempts = 0;
        int32_t destroys = 0;
    };
    struct OnScreen {
        const FullScreenAd* ad;
        AdFormat format;
        FullScreenTimes times;
        std::function<void()> close;
    };

    static FullScreenShowing showing_of(const OnScreen& on, double now);
    const Counts& counts(AdFormat format) const { return counts_[static_cast<size_t>(format)]; }
    Counts& counts(AdFormat format) { return counts_[static_cast<size_t>(format)]; }

    mutable std::mutex mutex_;
    NetworkConfig config_;
    std::array<Counts, kFormatCount> counts_{};
    std::vector<RequestRecord> request_log_;
    std::map<uint64_t, PlacedBanner> banners_on_screen_;
    // In the order they came on screen: the last one is in front.
    std::vector<OnScreen> full_screen_;
    uint64_t next_banner_id_ = 1;
    uint64_t next_response_ = 1;
    std::optional<double> initialize_due_;
    bool initialized_ = false;
    int32_t initialize_calls_ = 0;
    ConsentStatus consent_status_ = ConsentStatus::Unknown;
    int32_t consent_updates_ = 0;
    int32_t consent_forms_ = 0;
};

}  // namespace adnet
