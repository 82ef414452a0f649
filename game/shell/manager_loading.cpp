/*
 * The start method schedules mmll by name and asks for banners; mmll then swaps the loading art
 * for the reward panel. The scene stays there until closess is called. CallAds is optional, and
 * without it the same steps run with no banners.
 */
#include "game/shell/manager_loading.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/ads/CallAds.h"

void manager_loading::describe(engine::TypeInfo<manager_loading>& t) {
    t.field("dailyreward", &manager_loading::dailyreward);
    t.field("loading", &manager_loading::loading);
    t.op("mmll", &manager_loading::mmll);
    t.op("closess", &manager_loading::closess);
}

void manager_loading::start() {
    schedule("mmll", kRewardPanelDelay);
    if (CallAds* ads = CallAds::instance.get()) ads->Show_Double_banners();
}

void manager_loading::mmll() {
    if (CallAds* ads = CallAds::instance.get()) ads->Hide_Bottom_Banner();
    if (engine::GameObject* panel = dailyreward.get())
        panel->set_active(true);
    else
        engine::Log::error("manager_loading on " + game_object().path() +
                           ": dailyreward is not set, so the reward panel and its way to the "
                           "menu cannot be shown");
    // Runs whether or not the panel was set, so the loading art goes away in both cases.
    engine::set_active(loading, false);
}

void manager_loading::closess() {
    engine::World::current().scenes().load_scene(kMenuScene);
}
