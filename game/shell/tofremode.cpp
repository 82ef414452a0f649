/*
 * Enabling the object runs delayloading, which paces its ad calls with three waits and ends by
 * giving the scene name to the Loading screen, 3 + 0.3 + 2 = 5.3 s later.
 */
#include "game/shell/tofremode.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/CallAds.h"
#include "game/shell/Loading.h"

void tofremode::describe(engine::TypeInfo<tofremode>& t) {
    t.field("loading", &tofremode::loading);
    t.op("delayloading", &tofremode::delayloading);
}

void tofremode::on_enable() {
    if (CallAds* ads = CallAds::instance.get()) ads->Show_Bottom_Banner();
    // Set before the routine starts, because its waits run on game time.
    engine::Time::set_time_scale(1);
    engine::start_routine(this, delayloading());
}

engine::Routine tofremode::delayloading() {
    co_await engine::wait_seconds(kInterstitialDelay);
    if (CallAds* ads = CallAds::instance.get()) {
        ads->Show_intercetial();
        ads->Hide_Bottom_Banner();
        ads->hide_Top_Banners();
    }
    co_await engine::wait_seconds(kBannerSwapDelay);
    // Fetched again after the wait, since the object may have gone meanwhile; a missing one skips
    // the ads but not the delays.
    if (CallAds* ads = CallAds::instance.get()) {
        ads->Show_Top_Banners();
        ads->Show_Bottom_Banner();
    }
    co_await engine::wait_seconds(kLoadDelay);
    Loading* screen = loading.get();
    if (!screen) {
        engine::Log::error("tofremode on " + game_object().path() +
                           ": loading is not set, so \"Free\" cannot be opened");
        co_return;
    }
    screen->Scene(kFreeScene);
}
