/*
 * Carries a level from its start to its stored outcome, for every mode whose manager derives from
 * it. begin_driving starts the clock and hands over the controls as the mode's table says.
 * CompleteGame and FailGame both go through settle, which accepts a single outcome; a completion
 * then pays, keeps the stars and fills in the result, and either one ends in an advert break and
 * its panel. Next closes the level through leave_level, raises the stored level and reloads the
 * scene after a delay.
 */
#include "game/modes/LevelManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object_copy.h"
#include "engine/core/prefs.h"
#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/StarRow.h"

void LevelManager::describe(engine::TypeInfo<LevelManager>& t) {
    t.field("anim_camers", &LevelManager::anim_camers);
    t.field("cps", &LevelManager::cps);
    t.field("levels", &LevelManager::levels);
    t.field("NextBtn", &LevelManager::NextBtn);
    t.field("blackpanel", &LevelManager::blackpanel);
    t.field("FailedSound", &LevelManager::FailedSound);
    t.field("ResultTime", &LevelManager::ResultTime);
    t.field("ResultScore", &LevelManager::ResultScore);
    t.field("ResultStars", &LevelManager::ResultStars);
    t.op("CompleteGame", &LevelManager::CompleteGame);
    t.op("FailGame", &LevelManager::FailGame);
    t.op("Next", &LevelManager::Next);
    t.op("delaynext", &LevelManager::delaynext);
    t.op("GraphicChange", &LevelManager::GraphicChange);
    t.op("LoadComplete", &LevelManager::LoadComplete);
    t.op("LoadFail", &LevelManager::LoadFail);
}

void LevelManager::show_level() {
    if (engine::GameObject* level = entry(levels, Levelindex)) {
        level->set_active(true);
        return;
    }
    report("there is no level " + std::to_string(Levelindex) + " in levels; none is shown");
}

void LevelManager::begin_driving() {
    start_clock();
    // gameworkfunctions is virtual, so a mode can put its own opening here, as the driving school
    // does with its cut-scene.
    if (table().starts_controls)
        gameworkfunctions();
    else
        ModeManager::begin_driving();
}

void LevelManager::start_clock() {
    started_at_ = engine::Time::time();
}

void LevelManager::hide_next_on_last_level() {
    // Levelindex counts from 0: with a level_count of 5, the button goes at index 4.
    if (Levelindex >= table().facts.level_count - 1) engine::set_active(NextBtn, false);
}

void LevelManager::gameworkfunctions() {
    if (!level_in_range()) return;
    if (engine::GameObject* car = current_car()) car->set_active(true);
    if (engine::GameObject* c = controls()) c->set_active(true);
    engine::set_active(blackpanel, true);
}

// ---- the end of a level ----

bool LevelManager::begin_ending(Ending ending) {
    // The first ending to begin holds the level, and later ones are turned away. For a completion
    // the time is frozen here, so a wait before CompleteGame does not lengthen the result.
    if (settled_ || ending_ != Ending::None) return false;
    ending_ = ending;
    if (ending == Ending::Completed) parked_at_ = engine::Time::time();
    return true;
}

bool LevelManager::settle(Ending ending) {
    // An ending may settle if none has begun or if it is the one that began. Once Completed has
    // begun, a late FailGame is refused, and so is a second CompleteGame after the first.
    if (settled_ || (ending_ != Ending::None && ending_ != ending)) return false;
    ending_ = ending;
    settled_ = true;
    return true;
}

void LevelManager::leave_level() {
    // Covers leaving after the completion began but before CompleteGame ran: the pay and stars are
    // given here. Setting settled_ afterwards makes a CompleteGame that still arrives return
    // early, so the level is not paid twice.
    if (ending_ == Ending::Completed && !settled_) {
        pay_for_level();
        keep_stars();
    }
    settled_ = true;
}

void LevelManager::pay_for_level() {
    const ModeFacts& t = table().facts;
    engine::Prefs& prefs = engine::Prefs::current();
    prefs.set_int(PrefKeys::UserMoney,
                  engine::saturating_add(prefs.get_int(PrefKeys::UserMoney), kLevelPay));
    prefs.set_int(PrefKeys::TotalScore,
                  engine::saturating_add(prefs.get_int(PrefKeys::TotalScore), kShopPay));
    // The stored level, not Levelindex: only the highest open level unlocks another.
    const int32_t played = prefs.get_int(t.current_key);
    const int32_t unlocked = prefs.get_int(t.unlock_key);
    // Playing level 2 with 2 as the highest open one stores 3; replaying level 1 pays again but
    // leaves the unlock alone.
    if (played == unlocked) prefs.set_int(t.unlock_key, engine::saturating_add(unlocked, 1));
}

LevelResult LevelManager::result() const {
    // A negative parked_at_ means no completion has begun, and the time then runs up to now.
    const double end = parked_at_ >= 0 ? parked_at_ : engine::Time::time();
    return LevelResult{.seconds = std::max(0.0, end - started_at_)};
}

int32_t LevelManager::keep_stars() {
    const int32_t stars = LevelStars::stars(result());
    const ModeFacts& t = table().facts;
    if (!t.stars_key || !level_in_range()) return stars;
    engine::Prefs& prefs = engine::Prefs::current();
    const std::string key = PrefKeys::best_stars(t.stars_key, Levelindex);
    // Only a better run replaces the stored best, but the caller gets this run's own count: 2
    // stars after a stored 3 shows 2 and keeps 3.
    if (stars > prefs.get_int(key)) prefs.set_int(key, stars);
    return stars;
}

namespace {

// "TIME 1:05": minutes and seconds, whole seconds down.
std::string clock_text(double seconds) {
    // The cap keeps the cast and the text within bounds; the longest reading is 5999:59, as
    // minutes are not turned into hours. 65.9 seconds gives 1:05.
    const auto whole = static_cast<int64_t>(std::min(seconds, 359999.0));
    char text[32];
    std::snprintf(text, sizeof text, "TIME %lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
    return text;
}

}  // namespace

void LevelManager::show_result(int32_t stars) {
    const LevelResult run = result();
    if (engine::Text* time = ResultTime.get()) time->set_text(clock_text(run.seconds));
    if (engine::Text* score = ResultScore.get()) score->set_text(score_text(run));
    if (StarRow* row = ResultStars.get()) row->show(stars);
}

void LevelManager::CompleteGame() {
    if (!settle(Ending::Completed)) return;
    pay_for_level();
    show_result(keep_stars());
    if (Levelindex >= kLastNextLevel) engine::set_active(NextBtn, false);
    engine::start_routine(this, LoadComplete());
    // The look is copied before the car is switched off, since leave_parked_look moves the camera
    // only while it is active in the hierarchy, which a camera under a hidden car is not.
    if (engine::GameObject* car = current_car()) {
        leave_parked_look(*car);
        car->set_active(false);
    }
    show_bottom_banner();
}

namespace {

// What a car shows: its meshes and the letters of its plates.
bool is_look(const engine::ClassInfo& type) {
    // Given to copy_tree as its filter, so the parked copy is made for show, without the car's
    // driving components.
    return type.is_a(engine::class_of<engine::MeshRenderer>()) ||
           type.is_a(engine::class_of<engine::Canvas>()) ||
           type.is_a(engine::class_of<engine::RectTransform>()) ||
           type.is_a(engine::class_of<engine::Text>());
}

bool is_within(const engine::GameObject& object, const engine::GameObject& root) {
    // The walk starts at the object itself, so a root counts as within itself.
    for (const engine::GameObject* at = &object; at; at = at->parent())
        if (at == &root) return true;
    return false;
}

}  // namespace

void LevelManager::leave_parked_look(engine::GameObject& car) {
    engine::GameObject* look = engine::copy_tree(car, nullptr, is_look);
    if (!look) return;
    look->set_name(car.name() + " Parked");
    engine::GameObject* camera = entry(anim_camers, PlayerSelectionController::currentPlayer);
    // A camera inside the car would go dark with it, so it moves to the copy and the view of the
    // parked car stays. A camera elsewhere is left where it is.
    if (camera && camera->active_in_hierarchy() && is_within(*camera, car))
        camera->set_parent(look, true);
}

engine::Routine LevelManager::LoadComplete() {
    return ad_break_then_show(&ModeManager::CompletePanel, table().top_banner_first,
                              AfterBreak::Nothing);
}

void LevelManager::FailGame() {
    // Refused once a completion has begun. A failure that gets through pays nothing and stores no
    // stars.
    if (!settle(Ending::Failed)) return;
    if (engine::AudioSource* sound = FailedSound.get()) sound->play();
    engine::start_routine(this, LoadFail());
    show_bottom_banner();
}

// Every mode keeps the bottom banner first here; only completions differ.
engine::Routine LevelManager::LoadFail() {
    return ad_break_then_show(&ModeManager::FailPanel, false, AfterBreak::Nothing);
}

void LevelManager::Next() {
    // Must come before the stored level is raised below, because pay_for_level compares that level
    // with the unlocked one. With both at 2, raising first would compare 3 with 2 and unlock
    // nothing.
    leave_level();
    engine::set_active(LoadingPanel, true);
    hide_end_panels();
    engine::Prefs& prefs = engine::Prefs::current();
    const char* key = table().facts.current_key;
    prefs.set_int(key, engine::saturating_add(prefs.get_int(key), 1));
    engine::Time::set_time_scale(1);
    schedule("delaynext", kReloadDelay);
}

void LevelManager::delaynext() {
    // Next changes the stored level and not the scene, so the mode's one scene is loaded again.
    load(table().facts.scene);
}

void LevelManager::GraphicChange(int32_t Index) {
    engine::Platform::current().set_quality_level(Index);
}
