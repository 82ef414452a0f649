#include "game/rules/Driving_school_collision.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/modes/Driving_School_Manager.h"
#include "game/modes/LessonHint.h"
#include "game/modes/ZoneTags.h"
#include "game/rules/RuleSteps.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

// With no active player car this reads as indicators off, which judge_indicator counts as a rule
// not followed.
int32_t active_indicator() {
    const vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    return car ? car->indicator() : vehicle::VehicleController::kIndicatorOff;
}

// What the rule-not-followed sign says was wrong, rule by rule.
constexpr const char* kRedLightBreach = "Drove on while the light was red";
constexpr const char* kDoubleLineBreach = "Crossed the double line";
constexpr const char* kStopSignBreach = "No full stop at the stop sign";

// An indicator zone passed with the indicator off or the wrong one on, by
// the turn ahead.
const char* indicator_breach(int32_t wanted, int32_t state) {
    const bool left = wanted == vehicle::VehicleController::kIndicatorLeft;
    if (state == vehicle::VehicleController::kIndicatorOff)
        return left ? "No left indicator before the turn" : "No right indicator before the turn";
    return left ? "Right indicator on before a left turn" : "Left indicator on before a right turn";
}

}  // namespace

// The op names are what delayed calls go by: verdict and speed schedule "offturnings", and
// rule_steps::checkpoint schedules "ppoff". Renaming one means changing those strings too.
void Driving_school_collision::describe(engine::TypeInfo<Driving_school_collision>& t) {
    t.field("Stop", &Driving_school_collision::Stop);
    t.op("speed", &Driving_school_collision::speed);
    t.op("offturnings", &Driving_school_collision::offturnings);
    t.op("ppoff", &Driving_school_collision::ppoff);
}

// Merges two cases, no manager and a level outside the range, into one null, so callers need a
// single test before they read Levelindex.
Driving_School_Manager* Driving_school_collision::lesson_manager() {
    Driving_School_Manager* manager = Driving_School_Manager::instance();
    return manager && manager->level_in_range() ? manager : nullptr;
}

void Driving_school_collision::verdict(Driving_School_Manager& manager, bool followed,
                                       double seconds, const char* breach) {
    // The rule is met: its hint has done its work.
    manager.hide_hint();
    if (!followed && breach) manager.name_breach(breach);
    manager.count_verdict(followed);
    engine::set_active(followed ? manager.rulefollow : manager.rulenotfollow, true);
    schedule("offturnings", seconds);
}

void Driving_school_collision::give_hint(Driving_School_Manager& manager,
                                         engine::GameObject& zone) {
    zone.set_active(false);
    if (const auto* hint = zone.get_component<LessonHint>())
        manager.show_hint(hint->text);
    else
        engine::Log::error("the hint zone " + zone.path() + " has no LessonHint; it shows nothing");
}

// ---- entering a zone ----

void Driving_school_collision::on_trigger_enter(engine::Collider& zone) {
    Driving_School_Manager* manager = lesson_manager();
    if (!manager) return;
    engine::GameObject& object = zone.game_object();
    const std::string& tag = object.tag();
    // A hint zone is no part of any rule: the double line judges it not.
    if (tag == zone_tags::kHint) return give_hint(*manager, object);
    if (tag == rule_steps::kCheckpointTag) rule_steps::checkpoint(*this, *manager, zone);
    switch (manager->Levelindex) {
        case Driving_School_Manager::kIndicatorLesson:
            if (tag == zone_tags::kLeftIndicator)
                judge_indicator(*manager, object, vehicle::VehicleController::kIndicatorLeft);
            else if (tag == zone_tags::kRightIndicator)
                judge_indicator(*manager, object, vehicle::VehicleController::kIndicatorRight);
            break;
        case Driving_School_Manager::kTrafficLightLesson:
            if (tag == zone_tags::kTraffic) judge_traffic_light(*manager);
            break;
        case Driving_School_Manager::kDoubleLineLesson:
            // Every zone of this lesson is judged, checkpoints and the bay too.
            verdict(*manager, tag != zone_tags::kDoubleLine, kVerdictSeconds, kDoubleLineBreach);
            break;
        default:
            break;
    }
    if (tag == rule_steps::kParkTag)
        rule_steps::park(*manager, zone, rule_steps::ParkMarkers::ShowFirst);
}

// An indicator zone acts once; with both indicators on it gives no verdict.
void Driving_school_collision::judge_indicator(Driving_School_Manager& manager,
                                               engine::GameObject& zone, int32_t wanted) {
    engine::Log::info(" in triger on");
    zone.set_active(false);
    const int32_t state = active_indicator();
    if (state == vehicle::VehicleController::kIndicatorAll) return;
    verdict(manager, state == wanted, kVerdictSeconds, indicator_breach(wanted, state));
    if (state != vehicle::VehicleController::kIndicatorOff) engine::Log::info("left on");
}

// Each light image is read on its own: neither gives no verdict, both give
// two. An image counts as lit while it is shown.
void Driving_school_collision::judge_traffic_light(Driving_School_Manager& manager) {
    const auto shown = [](const engine::Ref<engine::GameObject>& image) {
        return image && image->active_in_hierarchy();
    };
    if (shown(manager.redlightimg)) verdict(manager, false, kVerdictSeconds, kRedLightBreach);
    if (shown(manager.greenlightimg)) verdict(manager, true, kVerdictSeconds);
}

// ---- the speed limit ----

void Driving_school_collision::update() {
    speed();
}

void Driving_school_collision::speed() {
    Driving_School_Manager* manager = lesson_manager();
    if (!manager || manager->Levelindex != Driving_School_Manager::kSpeedLimitLesson) return;
    engine::GameObject* car = manager->current_car();
    auto* controller = car ? car->get_component<vehicle::VehicleController>() : nullptr;
    if (!controller) return;
    const float kmh = controller->speed();
    const bool over_warning = kmh >= kWarningKmh;
    if (over_warning && !over_warning_) manager->count_verdict(false);
    over_warning_ = over_warning;
    // Under the warning speed the warning goes, however the car got there:
    // a crash from over the limit to a standstill hides it too.
    engine::set_active(manager->speedlimit, over_warning);
    if (kmh >= kLimitKmh) schedule("offturnings", kSpeedWarningSeconds);
}

// ---- the stop sign ----

float Driving_school_collision::own_speed() const {
    // Reads the controller on this component's own object, unlike speed(), which asks the manager
    // for the current car. A missing controller gives 0, which passes for stopped on stay and for
    // slow on exit.
    const auto* controller = game_object().get_component<vehicle::VehicleController>();
    return controller ? controller->speed() : 0.0f;
}

// True also means that lesson_manager() is not null, and on_trigger_exit relies on that when it
// dereferences the result.
bool Driving_school_collision::is_stop_zone(const engine::GameObject& zone) {
    const Driving_School_Manager* manager = lesson_manager();
    return manager && manager->Levelindex == Driving_School_Manager::kStopSignLesson &&
           zone.tag() == zone_tags::kStop;
}

// Checked before a run starts, so the car standing in any other zone starts
// none at each physics step.
void Driving_school_collision::on_trigger_stay(engine::Collider& zone) {
    engine::GameObject& object = zone.game_object();
    if (is_stop_zone(object) && own_speed() < kStoppedBelowKmh)
        engine::start_routine(this, stop_run(engine::Ref<engine::GameObject>(&object)));
}

engine::Routine Driving_school_collision::stop_run(engine::Ref<engine::GameObject> zone) {
    Stop = true;
    co_await engine::wait_seconds(3);
    if (!Stop) co_return;
    stop_made_ = zone;
    co_await engine::wait_seconds(1);
    engine::set_active(zone, false);
    co_await engine::wait_seconds(1);
    // The manager may have gone with its scene while this run waited.
    Driving_School_Manager* manager = Driving_School_Manager::instance();
    if (!manager) co_return;
    manager->count_verdict(true);
    engine::set_active(manager->rulefollow, true);
    co_await engine::wait_seconds(1);
    if (!(manager = Driving_School_Manager::instance())) co_return;
    engine::set_active(manager->rulefollow, false);
}

void Driving_school_collision::on_trigger_exit(engine::Collider& zone) {
    engine::GameObject& object = zone.game_object();
    if (!is_stop_zone(object) || own_speed() <= kSlowExitKmh) return;
    Stop = false;
    object.set_active(false);
    // A car that has stood its full stop here has kept the rule: driving
    // off briskly afterwards is no second verdict.
    if (stop_made_.get() != &object)
        verdict(*lesson_manager(), false, kFastExitSeconds, kStopSignBreach);
}

// ---- scheduled ----

void Driving_school_collision::offturnings() {
    // Asks for the instance without the level check, so signs are still cleared when the level is
    // out of range.
    Driving_School_Manager* manager = Driving_School_Manager::instance();
    if (!manager) return;
    // Hides both signs, because the scheduled call carries no word of which one was shown.
    engine::set_active(manager->rulenotfollow, false);
    engine::set_active(manager->rulefollow, false);
}

// Runs a second after a checkpoint, so the manager is looked up afresh and may be gone.
void Driving_school_collision::ppoff() {
    if (Driving_School_Manager* manager = Driving_School_Manager::instance())
        rule_steps::checkpoint_effect_off(*manager);
}
