/*
 * Runs a mode's level panel: it locks and opens the buttons from stored progress and takes the
 * player into the chosen level. The mode's facts supply the scene, the level count and the storage
 * keys, so the same code serves any mode that has levels. At start all buttons are locked, then
 * those up to the highest open level are unlocked and given their stars. Choosing a level stores
 * it and starts a routine that goes through the ad steps before the loading screen opens the
 * scene.
 */
#include "game/shell/LevelSelection.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/ads/CallAds.h"
#include "game/shell/Loading.h"
#include "game/shell/StarRow.h"

void LevelSelection::describe(engine::TypeInfo<LevelSelection>& t) {
    t.field("levelButtons", &LevelSelection::levelButtons);
    t.field("SELECTEDIMG", &LevelSelection::SELECTEDIMG);
    t.field("levelsUnlockedCity", &LevelSelection::levelsUnlockedCity);
    t.field("_loading", &LevelSelection::_loading);
    t.field("adpanel", &LevelSelection::adpanel);
    t.op("SelectLevel", &LevelSelection::SelectLevel);
    t.op("delay_level", &LevelSelection::delay_level);
    t.op("Disableallselecters", &LevelSelection::Disableallselecters);
}

void LevelSelection::report(const std::string& what) const {
    engine::Log::error(class_info().name() + " on " + game_object().path() + ": " + what);
}

void LevelSelection::start() {
    const ModeFacts& m = mode();
    if (levelButtons.size() > static_cast<size_t>(m.level_count))
        report("levelButtons has " + std::to_string(levelButtons.size()) + " buttons but \"" +
               m.scene + "\" has " + std::to_string(m.level_count) +
               " levels; the extra buttons stay locked");
    // A broken button is reported once, here, and left out afterwards.
    std::vector<bool> working(levelButtons.size());
    // Locking covers every button, including those past the mode's level count, which the opening
    // loop below never reaches.
    for (size_t level = 0; level < levelButtons.size(); ++level)
        working[level] = set_usable(level, false);

    // The key is passed on unchecked, so the mode must be one with levels; the Free mode's keys
    // are null. A negative value leaves every button locked.
    levelsUnlockedCity = engine::Prefs::current().get_int(m.unlock_key);
    if (levelsUnlockedCity < 0) return;
    const size_t open_buttons = std::min(levelButtons.size(), static_cast<size_t>(m.level_count));
    // The stored value is a zero-based index and is itself open: 2 opens buttons 0, 1 and 2. With
    // five levels and five buttons, a stored 9 stops at button 4.
    for (size_t level = 0;
         level < open_buttons && static_cast<int64_t>(level) <= levelsUnlockedCity; ++level) {
        if (!working[level]) continue;
        set_usable(level, true);
        show_open(level);
    }
}

// Returns false, after reporting why, when the entry is unset or has no Button; start uses the
// result to skip that entry when it opens levels.
bool LevelSelection::set_usable(size_t level, bool usable) {
    engine::GameObject* button_object = levelButtons[level].get();
    engine::Button* button =
        button_object ? button_object->get_component<engine::Button>() : nullptr;
    if (!button) {
        report("levelButtons[" + std::to_string(level) + "] " +
               (button_object ? "has no Button" : "is not set"));
        return false;
    }
    button->set_interactable(usable);
    return true;
}

// The locked look goes, the open look shows, with the best stars the level
// has earned where the look has a row for them.
void LevelSelection::show_open(size_t level) {
    // Dereferenced without a check: start calls this only for entries where set_usable has found
    // the object and its Button.
    engine::GameObject& button = *levelButtons[level].get();
    if (button.child_count() < 2) {
        report("levelButtons[" + std::to_string(level) +
               "] needs its open and locked looks as first and second child");
        return;
    }
    button.child(1)->set_active(false);
    Disableallselecters();
    engine::GameObject& open = *button.child(0);
    open.set_active(true);
    if (StarRow* stars = open.get_component_in_children<StarRow>(true); stars && mode().stars_key)
        stars->show(engine::Prefs::current().get_int(
            PrefKeys::best_stars(mode().stars_key, static_cast<int32_t>(level))));
}

void LevelSelection::Disableallselecters() {
    for (const engine::Ref<engine::GameObject>& highlight : SELECTEDIMG)
        engine::set_active(highlight, false);
}

// Only the range is checked here, not whether the level is open; locked levels are held back by
// their buttons not being interactable.
void LevelSelection::SelectLevel(int32_t level) {
    const ModeFacts& m = mode();
    if (level < 0 || level >= m.level_count) {
        report("there is no level " + std::to_string(level) + " (0 to " +
               std::to_string(m.level_count - 1) + "); nothing is opened");
        return;
    }
    engine::Time::set_time_scale(1);
    if (engine::GameObject* overlay = adpanel.get()) overlay->set_active(true);
    CallAds::ask([](CallAds& a) { a.Show_Bottom_Banner(); });
    // Stored before the routine starts, because the mode's manager reads this key to learn which
    // level to run once the scene is open.
    engine::Prefs::current().set_int(m.current_key, level);
    engine::start_routine(this, delay_level());
}

// The order matters: the banners go before the interstitial is asked for, and the overlay stays up
// through both waits, coming down only just before the scene is opened.
engine::Routine LevelSelection::delay_level() {
    co_await engine::wait_seconds(kAdWait);
    CallAds::ask([](CallAds& a) {
        a.Hide_Bottom_Banner();
        a.Hide_Double_banners();
        a.Show_intercetial();
    });
    co_await engine::wait_seconds(kAfterInterstitialWait);
    if (engine::GameObject* overlay = adpanel.get()) overlay->set_active(false);
    CallAds::ask([](CallAds& a) {
        a.Show_Double_banners();
        a.Show_Bottom_Banner();
    });
    // The ads have run and the level is already stored by now; without a loading screen the player
    // stays on this panel, with the overlay gone.
    if (Loading* loading = _loading.get())
        loading->Scene(mode().scene);
    else
        report(std::string("_loading is not set; \"") + mode().scene + "\" is not opened");
}
