/*
 * Asks for the class record of each advertising component in turn; a new component needs its own
 * line here to be registered with them.
 */
#include "game/ads/ads_types.h"

#include "game/ads/AdmobAdManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/CallAds.h"
#include "game/ads/GoogleMobileAdsConsentController.h"
#include "game/ads/analyics_int_inliz.h"

void register_ads_types() {
    engine::class_of<AdmobAdManager>();
    engine::class_of<BannerAds>();
    engine::class_of<CallAds>();
    engine::class_of<GoogleMobileAdsConsentController>();
    engine::class_of<analyics_int_inliz>();
}
