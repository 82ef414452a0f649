#pragma once
// What the four full-screen formats share: loading from an ad unit id with a
// callback that gets the ad or an error, whether it can be shown now, showing
// it (once), destroying it, its response information and its events.
//
// A shown ad puts the game in the background, then its events come in the
// order a phone gives them: opened, impression, paid (clicked when the player
// taps it), the reward of a rewarded format, and after the ad's length the
// game comes back and the ad closes. The player may close it sooner with its
// close button (AdNetwork::close_full_screen): an interstitial or app-open ad
// once its skip delay is over, a rewarded format at any time, and then it
// grants nothing. Events come on the service thread; a destroyed ad is silent.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "packages/adnet/ad_error.h"
#include "packages/adnet/ad_types.h"
#include "packages/adnet/response_info.h"

namespace adnet {

struct FullScreenTimes;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
  public:
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const AdError&)>;
    using PaidCallback = std::function<void(const AdValue&)>;
    using RewardCallback = std::function<void(const Reward&)>;

    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    AdFormat format() const { return format_; }
    const ResponseInfo& response_info() const { return info_; }
    // Loaded, not shown yet, not expired, not destroyed.
    bool can_show_ad() const;
    void destroy();
    bool is_destroyed() const;

    void on_opened(Callback callback);
    void on_closed(Callback callback);
    void on_failed_to_open(ErrorCallback callback);
    void on_impression(Callback callback);
    void on_clicked(Callback callback);
    void on_paid(PaidCallback callback);

  protected:
    // Only a load makes an ad.
    struct LoadedKey {
        explicit LoadedKey() = default;
    };
    using Factory = std::function<std::shared_ptr<FullScreenAd>(ResponseInfo)>;
    using LoadDone = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    FullScreenAd(AdFormat format, ResponseInfo info);
    static void request_ad(AdFormat format, std::string ad_unit_id, const AdRequest& request,
                           Factory make, LoadDone done);
    // `reward` is empty for the formats without one.
    void present(RewardCallback reward);

  private:
    struct Handlers {
        Callback opened, closed, impression, clicked;
        ErrorCallback failed;
        PaidCallback paid;
    };
    // How a showing ends, as the network and the player had it when it began.
    struct Ending {
        RewardCallback reward;
        Reward granted;
        bool reward_after_close = false;
        bool watched_to_end = true;
    };
    Handlers handlers() const;
    template <class F>
    void set_handler(F Handlers::*slot, F callback);
    void open(const AdValue& value, bool clicked, const FullScreenTimes& times);
    // At the end of the ad's time on screen.
    void close(const Ending& ending);
    // The player pressed the close button.
    void close_early();
    // True the first time only: the ad closes once, early or at its end.
    bool begin_close();
    void leave_screen();
    void grant(const Ending& ending) const;
    void fail(const AdError& error);

    const AdFormat format_;
    const ResponseInfo info_;
    const double expires_at_;

    mutable std::mutex mutex_;
    bool shown_ = false;
    bool closed_ = false;
    bool destroyed_ = false;
    Handlers handlers_;
};

// One full-screen format: `Ad::load(unit, request, callback)` hands the
// callback a loaded `Ad` or an error.
template <class Ad, AdFormat F>
class FullScreenFormat : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

    static void load(std::string ad_unit_id, const AdRequest& request, LoadCallback callback) {
        request_ad(
            F, std::move(ad_unit_id), request,
            [](ResponseInfo info) { return std::make_shared<Ad>(LoadedKey{}, std::move(info)); },
            [callback = std::move(callback)](std::shared_ptr<FullScreenAd> ad,
                                             std::optional<AdError> error) {
                if (callback)
                    callback(std::static_pointer_cast<Ad>(std::move(ad)), std::move(error));
            });
    }

    FullScreenFormat(LoadedKey, ResponseInfo info) : FullScreenAd(F, std::move(info)) {}
};

}  // namespace adnet
