/*
 * Runs a banner's life from request to destroy. load_ad() records the request and posts a delayed
 * answer; the answer sets loaded_, and update_screen_locked() then works out whether the banner is
 * on screen and tells the network when that changes. Showing, hiding and destroying go through the
 * same step, so visible_ and the network's placement change together under mutex_. Handlers are
 * copied under the lock and called after it is released, so they may call back into the banner
 * without deadlock.
 */
#include "packages/adnet/banner_view.h"

#include "engine/core/log.h"
#include "engine/core/service_thread.h"
#include "packages/adnet/ad_network.h"

namespace adnet {

namespace {

// The size is part of the request: an adaptive banner needs a width.
std::optional<AdError> banner_outcome(const std::string& unit, const AdSize& size) {
    // Checked before the network's own outcome, so a bad size is the error reported even when the
    // unit would fail too.
    if (!size.valid())
        return AdError::invalid_request("The banner size " + size.to_string() + " is not valid.");
    return AdNetwork::instance().load_outcome(unit);
}

AdValue impression_value() {
    const NetworkConfig config = AdNetwork::instance().config();
    return AdValue{config.impression_value, config.currency_code};
}

}  // namespace

std::shared_ptr<BannerView> BannerView::create(std::string ad_unit_id, AdSize size,
                                               AdPosition position) {
    // The constructor is private, so std::make_shared cannot reach it. The shared_ptr must exist
    // before load_ad() or show(), which take weak_from_this().
    return std::shared_ptr<BannerView>(new BannerView(std::move(ad_unit_id), size, position));
}

BannerView::BannerView(std::string ad_unit_id, AdSize size, AdPosition position)
    : ad_unit_id_(std::move(ad_unit_id)),
      size_(size),
      position_(position),
      id_(AdNetwork::instance().next_banner_id()) {}

BannerView::~BannerView() {
    // A banner dropped without destroy() must not stay on screen; no destroy is recorded in this
    // case.
    AdNetwork::instance().place_banner(id_, std::nullopt);
}

void BannerView::load_ad(const AdRequest& request) {
    uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) {
            engine::Log::warning("adnet: a destroyed banner cannot load");
            return;
        }
        // Numbers the requests so that a late answer can be told apart: after two quick loads
        // request_ is 2, and answer(1) returns without effect.
        ticket = ++request_;
    }
    AdNetwork& network = AdNetwork::instance();
    network.record_request(AdFormat::Banner, ad_unit_id_, request.keywords);
    // The weak pointer lets the banner die while the answer is on its way; the task then does
    // nothing.
    engine::ServiceThread::instance().post_after(network.config().latency,
                                                 [weak = weak_from_this(), ticket] {
                                                     if (auto self = weak.lock())
                                                         self->answer(ticket);
                                                 });
}

void BannerView::answer(uint64_t request) {
    const std::optional<AdError> error = banner_outcome(ad_unit_id_, size_);
    Handlers h;
    bool appeared = false;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_ || request != request_) return;
        // A failed reload clears loaded_ as well, so a banner already on screen is taken off by
        // the next step.
        loaded_ = !error;
        appeared = update_screen_locked();
        h = handlers_;
    }
    if (error) {
        if (h.failed) h.failed(*error);
        return;
    }
    if (h.loaded) h.loaded();
    // A reload of a banner that is already visible leaves appeared false, so it counts no second
    // impression.
    if (appeared) announce_impression();
}

void BannerView::show() {
    bool appeared = false;
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
        hidden_ = false;
        appeared = update_screen_locked();
    }
    // Posted rather than called here, since show() may run on the game's thread and events belong
    // on the service thread.
    if (appeared)
        engine::ServiceThread::instance().post_after(0, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->announce_impression();
        });
}

void BannerView::hide() {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    hidden_ = true;
    update_screen_locked();
}

void BannerView::destroy() {
    {
        std::lock_guard lock(mutex_);
        // A second call stops here, so each banner is counted as destroyed at most once.
        if (destroyed_) return;
        destroyed_ = true;
        update_screen_locked();
        // What the handlers hold goes now, not when the last holder lets go.
        handlers_ = {};
    }
    AdNetwork::instance().record_destroy(AdFormat::Banner);
}

bool BannerView::update_screen_locked() {
    const bool visible = loaded_ && !hidden_ && !destroyed_;
    // True just for the change from off screen to on screen; this is what triggers the impression.
    const bool appeared = visible && !visible_;
    if (visible != visible_) {
        visible_ = visible;
        AdNetwork::instance().place_banner(
            id_,
            visible ? std::optional(PlacedBanner{ad_unit_id_, size_, position_}) : std::nullopt);
    }
    return appeared;
}

void BannerView::announce_impression() {
    Handlers h;
    {
        std::lock_guard lock(mutex_);
        // Checked again because the loaded handler, or another thread, may have hidden or
        // destroyed the banner since it appeared.
        if (destroyed_ || !visible_) return;
        h = handlers_;
    }
    if (h.impression) h.impression();
    if (h.paid) h.paid(impression_value());
}

template <class F>
void BannerView::set_handler(F Handlers::*slot, F callback) {
    std::lock_guard lock(mutex_);
    // After destroy() the callback is dropped, so handlers_ stays empty and holds nothing alive.
    if (!destroyed_) handlers_.*slot = std::move(callback);
}

void BannerView::on_loaded(Callback callback) {
    set_handler(&Handlers::loaded, std::move(callback));
}

void BannerView::on_load_failed(ErrorCallback callback) {
    set_handler(&Handlers::failed, std::move(callback));
}

void BannerView::on_impression(Callback callback) {
    set_handler(&Handlers::impression, std::move(callback));
}

void BannerView::on_paid(PaidCallback callback) {
    set_handler(&Handlers::paid, std::move(callback));
}

bool BannerView::is_loaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool BannerView::is_visible() const {
    std::lock_guard lock(mutex_);
    return visible_;
}

bool BannerView::is_destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

}  // namespace adnet
