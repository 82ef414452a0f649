/*
 * Loads full-screen ads and runs their single showing. request_ad() answers with a new ad or an
 * error; present() checks the ad, marks it spent and posts either fail() or the pair open() and
 * close(). The player's close button leads to close_early() instead, and closed_ lets just the
 * first of the two closings take effect. Flags and handlers are guarded by mutex_, while handlers
 * are called from copies outside it, on the service thread.
 */
#include "packages/adnet/full_screen_ad.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/service_thread.h"
#include "packages/adnet/ad_network.h"

namespace adnet {

namespace {

engine::ServiceThread& service() {
    return engine::ServiceThread::instance();
}

bool rewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// A rewarded format may be closed at once (for no reward); the others once
// the skip delay, or their whole length when shorter, is over.
double skip_delay(AdFormat format, const NetworkConfig& config) {
    if (rewarded(format)) return 0;
    // A negative delay counts as 0: with an ad_length of 30, a skip_after of -1, 5 or 40 gives 0,
    // 5 or 30.
    return std::min(std::max(0.0, config.skip_after), config.ad_length);
}

}  // namespace

// The expiry is fixed when the ad is made; later changes to the configuration do not move it.
FullScreenAd::FullScreenAd(AdFormat format, ResponseInfo info)
    : format_(format),
      info_(std::move(info)),
      expires_at_(service().now() + AdNetwork::instance().config().expiry) {}

void FullScreenAd::request_ad(AdFormat format, std::string ad_unit_id, const AdRequest& request,
                              Factory make, LoadDone done) {
    AdNetwork& network = AdNetwork::instance();
    network.record_request(format, ad_unit_id, request.keywords);
    // Read once, so the latency reported in the response is the delay asked for here, even if the
    // configuration changes meanwhile.
    const double latency = network.config().latency;
    service().post_after(latency, [unit = std::move(ad_unit_id), latency, make = std::move(make),
                                   done = std::move(done)] {
        AdNetwork& network = AdNetwork::instance();
        // Judged when the answer is due, not when the request is made. On failure no ad is made
        // and no response id is used.
        if (std::optional<AdError> error = network.load_outcome(unit)) {
            done(nullptr, std::move(error));
            return;
        }
        // The latency is given in whole milliseconds: 0.25 seconds becomes 250.
        ResponseInfo info{network.next_response_id(), unit, "adnet.simulated",
                          static_cast<int64_t>(latency * 1000)};
        done(make(std::move(info)), std::nullopt);
    });
}

bool FullScreenAd::can_show_ad() const {
    std::lock_guard lock(mutex_);
    // An ad is already expired at the exact moment of expires_at_, as in present(). A true answer
    // does not rule out a failed show, since fail_show is not looked at.
    return !destroyed_ && !shown_ && service().now() < expires_at_;
}

// Silences the handlers but does not take a showing ad off the screen; that waits for close() or
// close_early().
void FullScreenAd::destroy() {
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        destroyed_ = true;
        // What the handlers hold goes now, not when the last holder lets go.
        handlers_ = {};
    }
    AdNetwork::instance().record_destroy(format_);
}

bool FullScreenAd::is_destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void FullScreenAd::present(RewardCallback reward) {
    AdNetwork& network = AdNetwork::instance();
    std::optional<AdError> refused;
    {
        // The check and the setting of shown_ share one lock, so two simultaneous calls cannot
        // both open the ad. The second is refused as already shown, which also takes precedence
        // over expired.
        std::lock_guard lock(mutex_);
        if (destroyed_) {
            engine::Log::warning("adnet: a destroyed ad cannot be shown");
            return;
        }
        if (shown_)
            refused = AdError::already_shown();
        else if (service().now() >= expires_at_)
            refused = AdError::expired();
        else if (network.config().fail_show)
            refused = AdError::show_failed();
        // A failed show spends the ad too.
        shown_ = true;
    }
    network.record_show_attempt(format_);
    // The posted tasks hold the ad, so a showing runs to its end even if the game lets go of its
    // pointer.
    auto self = shared_from_this();
    if (refused) {
        // Posted so that the failure handler runs on the service thread, not inside the caller's
        // show().
        service().post_after(0, [self, error = *refused] { self->fail(error); });
        return;
    }
    const NetworkConfig config = network.config();
    const FullScreenTimes times{service().now(), config.ad_length, skip_delay(format_, config)};
    service().post_after(
        0, [self, value = AdValue{config.impression_value, config.currency_code},
            clicked = config.click_through, times] { self->open(value, clicked, times); });
    // The player's choices hold for this showing, whatever changes meanwhile.
    Ending ending{std::move(reward), Reward{config.reward_type, config.reward_amount},
                  config.reward_after_close, config.grant_reward};
    // Closed early: halfway through.
    const double on_screen = config.grant_reward ? config.ad_length : config.ad_length / 2;
    // With an ad_length of 30, close() comes after 30 seconds when the reward is granted and after
    // 15 when it is not. The task still runs after an early close, and then does nothing.
    service().post_after(on_screen, [self, ending = std::move(ending)] { self->close(ending); });
}

// Returns a copy so that callers can run handlers without holding mutex_; a handler that calls
// destroy() would otherwise deadlock.
FullScreenAd::Handlers FullScreenAd::handlers() const {
    std::lock_guard lock(mutex_);
    return destroyed_ ? Handlers{} : handlers_;
}

void FullScreenAd::open(const AdValue& value, bool clicked, const FullScreenTimes& times) {
    // The network holds the close button without keeping the ad alive.
    AdNetwork::instance().enter_full_screen(*this, format_, times, [weak = weak_from_this()] {
        if (auto ad = weak.lock()) ad->close_early();
    });
    AdNetwork::send_game_to_background(true);
    // One copy serves all the opening events, so handlers changed from inside one of them count
    // from the closing event on.
    const Handlers h = handlers();
    if (h.opened) h.opened();
    if (h.impression) h.impression();
    if (h.paid) h.paid(value);
    if (clicked && h.clicked) h.clicked();
}

void FullScreenAd::close(const Ending& ending) {
    // False when the player has already closed the ad; going on would grant a reward and send a
    // second closed event.
    if (!begin_close()) return;
    // The reward comes either before or after the closed event, as the configuration stood at
    // present().
    if (!ending.reward_after_close) grant(ending);
    leave_screen();
    if (ending.reward_after_close) grant(ending);
}

void FullScreenAd::close_early() {
    // Not watched to the end: no reward.
    if (begin_close()) leave_screen();
}

// Tests and sets closed_ in one locked step, so one caller gets true and later ones get false.
bool FullScreenAd::begin_close() {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    closed_ = true;
    return true;
}

void FullScreenAd::leave_screen() {
    // Destroyed or not, the ad leaves the screen and the game comes back.
    AdNetwork::instance().leave_full_screen(*this);
    AdNetwork::send_game_to_background(false);
    // The handlers are fetched after the ad has left the screen, so a closed handler finds the
    // screen free of this ad.
    if (const Handlers h = handlers(); h.closed) h.closed();
}

void FullScreenAd::grant(const Ending& ending) const {
    // The reward callback lives in the posted task, not in handlers_, so destroy() does not clear
    // it; hence the separate check here. Formats without a reward pass an empty callback and stop
    // at the first test.
    if (ending.reward && ending.watched_to_end && !is_destroyed()) ending.reward(ending.granted);
}

void FullScreenAd::fail(const AdError& error) {
    // Looked up when the task runs, so a destroy() made after the refused show keeps the failure
    // silent.
    if (const Handlers h = handlers(); h.failed) h.failed(error);
}

template <class F>
void FullScreenAd::set_handler(F Handlers::*slot, F callback) {
    std::lock_guard lock(mutex_);
    // A callback set after destroy() is dropped, which keeps handlers_ empty. An event that has
    // already gone out is not repeated for a handler set late.
    if (!destroyed_) handlers_.*slot = std::move(callback);
}

void FullScreenAd::on_opened(Callback callback) {
    set_handler(&Handlers::opened, std::move(callback));
}

void FullScreenAd::on_closed(Callback callback) {
    set_handler(&Handlers::closed, std::move(callback));
}

void FullScreenAd::on_failed_to_open(ErrorCallback callback) {
    set_handler(&Handlers::failed, std::move(callback));
}

void FullScreenAd::on_impression(Callback callback) {
    set_handler(&Handlers::impression, std::move(callback));
}

void FullScreenAd::on_clicked(Callback callback) {
    set_handler(&Handlers::clicked, std::move(callback));
}

void FullScreenAd::on_paid(PaidCallback callback) {
    set_handler(&Handlers::paid, std::move(callback));
}

}  // namespace adnet
