/*
 * Holds the state of a simulated ad network in one shared object: settings, per-format counters,
 * the request log, ads on screen, and the progress of initialization and consent. Methods that
 * touch this state take mutex_, and the getters return copies, so callers on different threads
 * never hold references into it. Ads report what they do through the record, place, enter and
 * leave methods. Work that must run on a particular thread is posted to the service thread or the
 * main-thread queue instead of being run here.
 */
#include "packages/adnet/ad_network.h"

#include <algorithm>
#include <cctype>

#include "engine/core/main_thread_queue.h"
#include "engine/core/service_thread.h"
#include "engine/platform/platform.h"

namespace adnet {

// Built on the first call and destroyed at exit; the language makes that first construction
// thread-safe.
AdNetwork& AdNetwork::instance() {
    static AdNetwork network;
    return network;
}

AdNetwork::AdNetwork() {
    // Made first, so the thread outlives the network at exit.
    engine::ServiceThread::instance();
}

AdNetwork::~AdNetwork() {
    // Pending answers hold ads that talk to this network when they go.
    engine::ServiceThread::instance().reset();
}

NetworkConfig AdNetwork::config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

// The callback edits the live settings while the lock is held, so a slow one holds up the other
// methods that need the lock.
void AdNetwork::configure(const std::function<void(NetworkConfig&)>& change) {
    std::lock_guard lock(mutex_);
    change(config_);
}

// The response and banner id counters are left running, so ids given out before a reset do not
// come back after it. Answers already waiting on the service thread are not touched either.
void AdNetwork::reset() {
    std::lock_guard lock(mutex_);
    config_ = NetworkConfig{};
    counts_ = {};
    request_log_.clear();
    banners_on_screen_.clear();
    full_screen_.clear();
    initialize_due_.reset();
    initialized_ = false;
    initialize_calls_ = 0;
    consent_status_ = ConsentStatus::Unknown;
    consent_updates_ = 0;
    consent_forms_ = 0;
}

int32_t AdNetwork::requests(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return counts(format).requests;
}

int32_t AdNetwork::shows(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return counts(format).shows;
}

// Attempts are counted apart from shows, which go up only when an ad is placed or enters the
// screen.
int32_t AdNetwork::show_attempts(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return counts(format).show_attempts;
}

int32_t AdNetwork::destroys(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return counts(format).destroys;
}

std::vector<RequestRecord> AdNetwork::request_log() const {
    std::lock_guard lock(mutex_);
    return request_log_;
}

int32_t AdNetwork::visible_banners() const {
    std::lock_guard lock(mutex_);
    return static_cast<int32_t>(banners_on_screen_.size());
}

std::vector<PlacedBanner> AdNetwork::banners_on_screen() const {
    std::lock_guard lock(mutex_);
    std::vector<PlacedBanner> placed;
    for (const auto& [id, banner] : banners_on_screen_) placed.push_back(banner);
    return placed;
}

// Full-screen ads form a stack: with two entered, the later one is reported until it leaves, then
// the earlier one again.
std::optional<AdFormat> AdNetwork::full_screen_on_screen() const {
    std::lock_guard lock(mutex_);
    if (full_screen_.empty()) return std::nullopt;
    return full_screen_.back().format;
}

std::optional<FullScreenShowing> AdNetwork::full_screen_showing() const {
    // Read before the lock: the service thread's clock has a lock of its own.
    const double now = engine::ServiceThread::instance().now();
    std::lock_guard lock(mutex_);
    if (full_screen_.empty()) return std::nullopt;
    return showing_of(full_screen_.back(), now);
}

// True means a close has been posted, not that the ad has gone. It returns false when no
// full-screen ad is up or the top one cannot be skipped yet.
bool AdNetwork::close_full_screen() {
    const double now = engine::ServiceThread::instance().now();
    std::function<void()> close;
    {
        std::lock_guard lock(mutex_);
        if (full_screen_.empty() || !showing_of(full_screen_.back(), now).can_close) return false;
        // Copied, not moved out, because the entry stays listed until leave_full_screen removes
        // it. The lock is released before posting.
        close = full_screen_.back().close;
    }
    // The ad's events all come from the service thread.
    engine::ServiceThread::instance().post_after(0, std::move(close));
    return true;
}

// With shown_at 10, length 30 and skip_after 5, a time of 16 gives 6 s elapsed, 24 s left and a
// closable ad. A time before shown_at counts as 0 elapsed, and the time left never drops below 0.
FullScreenShowing AdNetwork::showing_of(const OnScreen& on, double now) {
    const double elapsed = std::max(0.0, now - on.times.shown_at);
    return FullScreenShowing{on.format, elapsed, std::max(0.0, on.times.length - elapsed),
                             elapsed >= on.times.skip_after};
}

bool AdNetwork::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

int32_t AdNetwork::initialize_calls() const {
    std::lock_guard lock(mutex_);
    return initialize_calls_;
}

ConsentStatus AdNetwork::consent_status() const {
    std::lock_guard lock(mutex_);
    return consent_status_;
}

int32_t AdNetwork::consent_updates() const {
    std::lock_guard lock(mutex_);
    return consent_updates_;
}

int32_t AdNetwork::consent_forms_shown() const {
    std::lock_guard lock(mutex_);
    return consent_forms_;
}

// Decides how a load ends; no value means nothing stands in its way. The first matching check
// wins, so with neither internet nor fill the answer is the network error, not the no-fill one.
std::optional<AdError> AdNetwork::load_outcome(const std::string& ad_unit_id) const {
    std::lock_guard lock(mutex_);
    if (ad_unit_id.empty()) return AdError::invalid_request("The ad unit id is empty.");
    // The character is taken as unsigned because isspace and iscntrl are undefined for negative
    // values, which bytes above 127 could otherwise be.
    if (std::any_of(ad_unit_id.begin(), ad_unit_id.end(),
                    [](unsigned char c) { return std::isspace(c) || std::iscntrl(c); }))
        return AdError::invalid_request("The ad unit id holds spaces or control characters.");
    if (!config_.internet) return AdError::network();
    if (config_.fail_load) return AdError::internal();
    if (!config_.fill) return AdError::no_fill();
    return std::nullopt;
}

// Counts the request and logs it under one lock, so the two agree for any reader. The log grows
// until reset.
void AdNetwork::record_request(AdFormat format, const std::string& ad_unit_id,
                               const std::vector<std::string>& keywords) {
    std::lock_guard lock(mutex_);
    counts(format).requests++;
    request_log_.push_back(RequestRecord{format, ad_unit_id, keywords});
}

void AdNetwork::record_show_attempt(AdFormat format) {
    std::lock_guard lock(mutex_);
    counts(format).show_attempts++;
}

void AdNetwork::record_destroy(AdFormat format) {
    std::lock_guard lock(mutex_);
    counts(format).destroys++;
}

std::string AdNetwork::next_response_id() {
    std::lock_guard lock(mutex_);
    return "sim-" + std::to_string(next_response_++);
}

uint64_t AdNetwork::next_banner_id() {
    std::lock_guard lock(mutex_);
    return next_banner_id_++;
}

// An empty value takes the banner off the screen; removing an id that is not there does nothing.
void AdNetwork::place_banner(uint64_t banner_id, std::optional<PlacedBanner> placed) {
    std::lock_guard lock(mutex_);
    if (!placed) {
        banners_on_screen_.erase(banner_id);
        return;
    }
    // The size is worked out from the screen settings at this moment, so changing them later
    // leaves banners already placed as they are.
    placed->size = placed->size.placed_on(config_.screen_width, config_.screen_height);
    // The second member is true only for a newly inserted id. Placing banner 4 twice in a row
    // updates it and counts one show; removing it and placing it again counts another.
    if (banners_on_screen_.insert_or_assign(banner_id, std::move(*placed)).second)
        counts(AdFormat::Banner).shows++;
}

// The ad's address serves as its identity, so leave_full_screen must be given the same object, not
// a copy.
void AdNetwork::enter_full_screen(const FullScreenAd& ad, AdFormat format, FullScreenTimes times,
                                  std::function<void()> close) {
    std::lock_guard lock(mutex_);
    full_screen_.push_back(OnScreen{&ad, format, times, std::move(close)});
    counts(format).shows++;
}

void AdNetwork::leave_full_screen(const FullScreenAd& ad) {
    std::lock_guard lock(mutex_);
    // Removes the ad wherever it sits in the stack, not just from the top; an ad that is not
    // listed changes nothing.
    std::erase_if(full_screen_, [&ad](const OnScreen& on) { return on.ad == &ad; });
}

// The first call fixes the due time and later ones get the same answer: with a latency of 0.5,
// calls at 10 and 10.2 both return 10.5. A negative latency counts as 0, and every call is
// counted.
double AdNetwork::begin_initialize(double now) {
    std::lock_guard lock(mutex_);
    initialize_calls_++;
    if (!initialize_due_) initialize_due_ = now + std::max(0.0, config_.latency);
    return *initialize_due_;
}

// Does not check the due time, so calling it at the right moment is up to the caller.
void AdNetwork::finish_initialize() {
    std::lock_guard lock(mutex_);
    initialized_ = true;
}

void AdNetwork::set_consent_status(ConsentStatus status) {
    std::lock_guard lock(mutex_);
    consent_status_ = status;
}

void AdNetwork::record_consent_update() {
    std::lock_guard lock(mutex_);
    consent_updates_++;
}

void AdNetwork::record_consent_form() {
    std::lock_guard lock(mutex_);
    consent_forms_++;
}

// The notification runs when the main thread works through its queue, possibly after this method
// has returned, which is why the flag is captured by value.
void AdNetwork::send_game_to_background(bool background) {
    engine::MainThreadQueue::instance().post([background] {
        engine::Platform& platform = engine::Platform::current();
        if (background)
            platform.notify_background();
        else
            platform.notify_foreground();
    });
}

}  // namespace adnet
