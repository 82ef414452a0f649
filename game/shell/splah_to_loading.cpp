/*
 * The start method runs panels as a routine, which waits and then swaps the loading art for the
 * privacy panel. Nothing more happens until ok is called; it swaps them back, asks for banners and
 * runs scene_load, which opens the next scene after a wait of its own.
 */
#include "game/shell/splah_to_loading.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/ads/CallAds.h"

void splah_to_loading::describe(engine::TypeInfo<splah_to_loading>& t) {
    t.field("privacy_panel", &splah_to_loading::privacy_panel);
    t.field("loading_panel", &splah_to_loading::loading_panel);
    t.field("privacyUrl", &splah_to_loading::privacyUrl);
    t.op("panels", &splah_to_loading::panels);
    t.op("ok", &splah_to_loading::ok);
    t.op("scene_load", &splah_to_loading::scene_load);
    t.op("Privacy", &splah_to_loading::Privacy);
}

void splah_to_loading::start() {
    // A platform-wide setting that this class does not undo when the scene ends.
    engine::Platform::current().set_sleep_timeout(engine::Platform::kSleepNever);
    // The routine waits run on game time, so a scale left over from an earlier scene would stretch
    // or stall them.
    engine::Time::set_time_scale(1);
    engine::start_routine(this, panels());
}

engine::Routine splah_to_loading::panels() {
    co_await engine::wait_seconds(kPrivacyDelay);
    engine::set_active(loading_panel, false);
    // An unset panel is only logged; the loading art has already been hidden by then.
    if (!privacy_panel)
        engine::Log::error("splah_to_loading on " + game_object().path() +
                           ": privacy_panel is not set, so the privacy notice cannot be shown");
    engine::set_active(privacy_panel, true);
}

void splah_to_loading::ok() {
    engine::set_active(privacy_panel, false);
    engine::set_active(loading_panel, true);
    // Without CallAds the banners are skipped and the scene still loads.
    if (CallAds* ads = CallAds::instance.get()) {
        ads->Show_Double_banners();
        ads->Show_Bottom_Banner();
    }
    engine::start_routine(this, scene_load());
}

engine::Routine splah_to_loading::scene_load() {
    co_await engine::wait_seconds(kLoadingDelay);
    engine::World::current().scenes().load_scene(kLoadingScene);
}

void splah_to_loading::Privacy() {
    // The platform refuses anything but an http(s) address, with an error.
    engine::Platform::current().open_url(privacyUrl);
}
