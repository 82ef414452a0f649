/*
 * Opens one scene at a time behind an overlay. Scene() notes the name, starts the LoadScene()
 * routine and shows the overlay; each frame the routine raises the bar, writes the percentage and
 * checks whether the held scene may take over. The handle in running_ is what turns a second call
 * away.
 */
#include "game/shell/Loading.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"

void Loading::describe(engine::TypeInfo<Loading>& t) {
    t.field("loadingScreen", &Loading::loadingScreen);
    t.field("loadingSlider", &Loading::loadingSlider);
    t.field("loadingText", &Loading::loadingText);
    t.op("Scene", &Loading::Scene);
    t.op("LoadScene", &Loading::LoadScene);
}

void Loading::Scene(const std::string& leveName) {
    if (leveName.empty()) {
        engine::Log::error("Loading.Scene on " + game_object().path() +
                           ": no scene name was given; nothing is loaded");
        return;
    }
    if (running_.running()) {
        engine::Log::warning("Loading.Scene(\"" + leveName + "\"): \"" + loading_scene_ +
                             "\" is already loading; the second load is not started");
        return;
    }
    loading_scene_ = leveName;
    running_ = engine::start_routine(this, LoadScene(leveName));
    engine::set_active(loadingScreen, true);
    // Unused assets are not released here: the engine keeps every shared
    // asset for the whole run and has no call to drop them.
}

std::string Loading::percent_text(float fill) {
    // Rounds to the nearest whole number, so a fill of 0.996 already reads 100% although the bar
    // is not yet full.
    const long percent = std::lround(fill * 100.0f);
    return "<size=100>" + std::to_string(percent) + "%</size>";
}

float Loading::advance_bar(float fill) {
    engine::Image* bar = loadingSlider.get();
    if (!bar) {
        if (!reported_missing_slider_) {
            engine::Log::error("Loading on " + game_object().path() +
                               ": loadingSlider is not set; the load goes on without a bar");
            reported_missing_slider_ = true;
        }
        return std::clamp(fill + engine::Time::delta_time() * kFillPerSecond, 0.0f, 1.0f);
    }
    // The image holds the fill here and `fill` is not used; the value is read back so that the
    // routine compares what the image really kept.
    bar->set_fill_amount(bar->fill_amount() + engine::Time::delta_time() * kFillPerSecond);
    return bar->fill_amount();
}

// `name` is a copy because the routine goes on after Scene() has returned, when the caller's
// string may be gone.
engine::Routine Loading::LoadScene(std::string name) {
    co_await engine::next_frame();
    std::shared_ptr<engine::AsyncLoad> load =
        engine::World::current().scenes().load_scene_async(name);
    // Must come before the first wait in the loop, or the scene could replace the menu while the
    // bar is still filling.
    load->allow_scene_activation = false;
    float fill = 0;
    while (!load->is_done()) {
        fill = advance_bar(fill);
        if (engine::RichText* text = loadingText.get()) text->set_text(percent_text(fill));
        if (load->progress() >= kLoadHeldProgress && fill == 1.0f)
            load->allow_scene_activation = true;
        co_await engine::next_frame();
    }
    if (load->failed()) {
        // The menu stays: lift the overlay so the player is not left behind it.
        engine::Log::error("Loading: scene \"" + name + "\" could not be opened");
        engine::set_active(loadingScreen, false);
    }
}
