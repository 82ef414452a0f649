/*
 * Wraps a cut-scene round the start of each driving lesson and keeps the lesson's hints and
 * verdict counts. LevelManager::begin_driving calls gameworkfunctions, which hides the car and
 * schedules offcutscenes; that timer or the skip button then brings in the car, the controls and
 * the arrows and starts the clock afresh. During the drive, hints go up with their own expiry time
 * and verdicts add to two counters. Those counters reach the stars and the complete panel through
 * result(), which LevelManager calls when the level is completed.
 */
#include "game/modes/Driving_School_Manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/shell/PrefKeys.h"

void Driving_School_Manager::describe(engine::TypeInfo<Driving_School_Manager>& t) {
    t.static_field("_instance", &Driving_School_Manager::_instance);
    t.field("arrows_cp", &Driving_School_Manager::arrows_cp);
    t.field("rulefollow", &Driving_School_Manager::rulefollow);
    t.field("rulenotfollow", &Driving_School_Manager::rulenotfollow);
    t.field("ui_buttons", &Driving_School_Manager::ui_buttons);
    t.field("cutscenes", &Driving_School_Manager::cutscenes);
    t.field("speedlimit", &Driving_School_Manager::speedlimit);
    t.field("redlightimg", &Driving_School_Manager::redlightimg);
    t.field("greenlightimg", &Driving_School_Manager::greenlightimg);
    t.field("trafficlight_lvl2", &Driving_School_Manager::trafficlight_lvl2);
    t.field("hint", &Driving_School_Manager::hint);
    t.field("hint_text", &Driving_School_Manager::hint_text);
    t.field("rulenotfollow_reason", &Driving_School_Manager::rulenotfollow_reason);
    t.field("skip_cutscene", &Driving_School_Manager::skip_cutscene);
    t.op("gameworkfunctions", static_cast<void (Driving_School_Manager::*)()>(
                                  &Driving_School_Manager::gameworkfunctions));
    t.op("offcutscenes", &Driving_School_Manager::offcutscenes);
    t.op("skipcutscene", &Driving_School_Manager::skipcutscene);
    t.op("offhint", &Driving_School_Manager::offhint);
    // The cycle of every manager, under the name the school's scene binds.
    t.op("ChangeControl", static_cast<void (Driving_School_Manager::*)()>(
                              &Driving_School_Manager::chnage_rcc_control));
}

const ModeTable& Driving_School_Manager::table() const {
    static constexpr ModeTable kTable{
        .facts = GameModes::School,
        .foreign_rules = {"parking_Collision", "car_drivig_colision", nullptr},
        .starts_controls = true,
        .sets_engine_limits = true,
        .near_camera_on_place = true,
        .top_banner_first = true,
        .controls_hidden_at_start = true,
    };
    return kTable;
}

// Callers test for null and carry on with their other steps, so a list that is too short costs the
// lesson one object, while the car and the controls still appear.
engine::GameObject* Driving_School_Manager::lesson_entry(
    const std::vector<engine::Ref<engine::GameObject>>& list, const char* name) {
    engine::GameObject* object = entry(list, Levelindex);
    if (!object)
        report(std::string("there is no entry ") + std::to_string(Levelindex) + " in " + name +
               "; that step is skipped");
    return object;
}

void Driving_School_Manager::gameworkfunctions() {
    // Checked first because Levelindex is used below as an index into the fixed array
    // kCutSceneSeconds.
    if (!level_in_range()) return;
    if (engine::GameObject* car = current_car()) car->set_active(false);
    engine::set_active(ui_buttons, false);
    if (engine::GameObject* scene = lesson_entry(cutscenes, "cutscenes")) scene->set_active(true);
    // Arms offcutscenes, which does nothing while this flag is down.
    cutscene_playing_ = true;
    engine::set_active(skip_cutscene, cutscene_seen());
    schedule("offcutscenes", kCutSceneSeconds[static_cast<size_t>(Levelindex)]);
}

bool Driving_School_Manager::cutscene_seen() const {
    return engine::Prefs::current().get_int(PrefKeys::SchoolCutsceneSeen(Levelindex)) != 0;
}

void Driving_School_Manager::offcutscenes() {
    // Lowering the flag lets one call through for each cut-scene. If a 10 second scene is skipped
    // at 3 seconds, the run still due at 10 finds the flag down and returns; otherwise it would
    // restart the clock in the middle of the drive.
    if (!level_in_range() || !cutscene_playing_) return;
    cutscene_playing_ = false;
    engine::set_active(skip_cutscene, false);
    // Stored at the end and not at the start, so a lesson left halfway through its first cut-scene
    // does not offer the skip button next time.
    engine::Prefs::current().set_int(PrefKeys::SchoolCutsceneSeen(Levelindex), 1);
    if (Levelindex == kTrafficLightLesson) engine::set_active(trafficlight_lvl2, true);
    if (engine::GameObject* scene = lesson_entry(cutscenes, "cutscenes")) scene->set_active(false);
    engine::set_active(blackpanel, true);
    if (engine::GameObject* car = current_car()) car->set_active(true);
    engine::set_active(ui_buttons, true);
    if (engine::GameObject* arrows = lesson_entry(arrows_cp, "arrows_cp")) arrows->set_active(true);
    // begin_driving already started the clock before the cut-scene; starting it again here keeps
    // the scene's seconds out of the time that is judged.
    start_clock();
}

void Driving_School_Manager::skipcutscene() {
    // Asks for the stored flag itself, so a first viewing cannot be cut short even if this is
    // called while the button is hidden.
    if (cutscene_playing_ && cutscene_seen()) offcutscenes();
}

// ---- hints and what a verdict names ----

void Driving_School_Manager::show_hint(const std::string& text) {
    if (!hint || !hint_text) {
        report("hint or hint_text is not set; the lesson's hints are not shown");
        return;
    }
    hint_text->set_text(text);
    hint->set_active(true);
    // Each hint moves this time on, which tells the runs apart. With hints at 10 and 12 seconds it
    // ends at 17: the run at 15 leaves the panel up and the run at 17 hides it.
    hint_until_ = engine::Time::time() + kHintSeconds;
    schedule("offhint", kHintSeconds);
}

// The hint's own time: an earlier hint's run finds a later one up and leaves it.
void Driving_School_Manager::offhint() {
    // The small allowance covers rounding. A run arriving a hair before hint_until_ would
    // otherwise leave the last hint up, with no later run to take it down.
    if (engine::Time::time() + 1e-6 >= hint_until_) hide_hint();
}

void Driving_School_Manager::hide_hint() {
    engine::set_active(hint, false);
}

void Driving_School_Manager::name_breach(const std::string& what) {
    if (rulenotfollow_reason)
        rulenotfollow_reason->set_text(what);
    else
        report("rulenotfollow_reason is not set; the verdict cannot say what was wrong");
}

// ---- the lesson's summary ----

void Driving_School_Manager::count_verdict(bool followed) {
    int32_t& count = followed ? rules_followed_ : rules_broken_;
    count = engine::saturating_add(count, 1);
}

LevelResult Driving_School_Manager::result() const {
    LevelResult run = LevelManager::result();
    run.rules_followed = rules_followed_;
    run.rules_broken = rules_broken_;
    // This lesson earns its followed rule by the absence of breaches: counts of 0 and 0 come out
    // as 1 followed, 0 broken. The extra one goes into the returned copy and not the member,
    // because result() is called more than once for a level and would otherwise keep adding.
    if (Levelindex == kSpeedLimitLesson && rules_broken_ == 0)
        run.rules_followed = engine::saturating_add(run.rules_followed, 1);
    return run;
}

std::string Driving_School_Manager::score_text(const LevelResult& run) const {
    return "RULES FOLLOWED " + std::to_string(run.rules_followed) + "   BROKEN " +
           std::to_string(run.rules_broken);
}
