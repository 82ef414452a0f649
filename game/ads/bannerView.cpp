/*
 * Exposes the banner's fields by name and turns its size kind into the network's size. The size is
 * worked out anew on each call of _AdSize(), so a change of adSize takes effect at the next call,
 * and _adsize only holds the latest result.
 */
#include "game/ads/bannerView.h"

#include "engine/core/log.h"

void bannerView::describe(engine::RecordInfo<bannerView>& r) {
    r.field("BannerId", &bannerView::BannerId);
    r.field("BannerPosition", &bannerView::BannerPosition);
    r.field("adSize", &bannerView::adSize);
    r.field("isAlwaysShowingAd", &bannerView::isAlwaysShowingAd);
    r.field("isAlreadyShowing", &bannerView::isAlreadyShowing);
    r.field("bannerLoaded", &bannerView::bannerLoaded);
}

adnet::AdSize bannerView::_AdSize() {
    switch (adSize) {
        case BannerAdSize::Banner:
            _adsize = adnet::AdSize::banner();
            engine::Log::info(_adsize->to_string());
            break;
        case BannerAdSize::MediumRectangle:
            _adsize = adnet::AdSize::medium_rectangle();
            break;
        case BannerAdSize::IABBanner:
            _adsize = adnet::AdSize::iab_banner();
            break;
        case BannerAdSize::Leaderboard:
            _adsize = adnet::AdSize::leaderboard();
            break;
        case BannerAdSize::adaptiveSize:
            _adsize = adnet::AdSize::anchored_adaptive(adnet::AdSize::kFullWidth);
            break;
        default:
            // A number outside the enum from a hand-edited scene: the standard banner.
            engine::Log::error("bannerView: unknown adSize " +
                               std::to_string(static_cast<int>(adSize)) + ", using Banner");
            _adsize = adnet::AdSize::banner();
            break;
    }
    // Every case, the default included, has assigned _adsize by now. A new case that left it unset
    // would dereference an empty optional on the first call.
    return *_adsize;
}
