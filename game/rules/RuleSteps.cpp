/*
 * Carries out what happens on the player's car when it reaches a checkpoint or the parking zone,
 * with the mode's manager passed in by the calling rule component. A checkpoint is used up at once
 * and leaves a timer on the rule to switch the car's effect off. Parking first claims the level's
 * ending from the manager, then changes camera, music, markers and car, and leaves the completion
 * to a timer on the manager. Stopping the music and freezing the car are open to other rules too,
 * as for a failed parking level.
 */
#include "game/rules/RuleSteps.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/modes/LevelManager.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/SoundController.h"

namespace rule_steps {

namespace {

// An object without children is passed over silently, unlike in set_child_active, which logs the
// missing child.
void activate_first_child(engine::GameObject& object, bool active) {
    if (object.child_count() > 0) object.child(0)->set_active(active);
}

void finishing_camera(LevelManager& manager) {
    const int32_t car = PlayerSelectionController::currentPlayer;
    // With a car index out of range neither camera is touched, so the level does not lose its
    // driving view.
    if (car < 0 || car >= ModeManager::kCarCount) return;
    if (static_cast<size_t>(car) < manager.anim_camers.size())
        engine::set_active(manager.anim_camers[car], true);
    engine::set_active(manager.rccamera, false);
}

// Child `index` of a zone shown or hidden; a zone with fewer children is
// reported and left as it is.
void set_child_active(engine::GameObject& zone, size_t index, bool active) {
    if (index < zone.child_count()) {
        zone.child(index)->set_active(active);
        return;
    }
    engine::Log::error("the parking zone " + zone.path() + " has no child " +
                       std::to_string(index) + " to " + (active ? "show" : "hide"));
}

void show_markers(engine::GameObject& zone, ParkMarkers markers) {
    if (markers == ParkMarkers::ShowFirst) {
        activate_first_child(zone, true);
        return;
    }
    // Each child is checked on its own: a zone with two children hides child 0, shows child 1 and
    // logs an error for child 2.
    set_child_active(zone, 0, false);
    set_child_active(zone, 1, true);
    set_child_active(zone, 2, true);
}

}  // namespace

void stop_music() {
    SoundController* sounds = SoundController::Instance.get();
    if (engine::AudioSource* music = sounds ? sounds->BGMusic.get() : nullptr) music->stop();
}

void freeze_car(LevelManager& manager) {
    engine::GameObject* car = manager.current_car();
    if (auto* body = car ? car->get_component<engine::RigidBody>() : nullptr) body->freeze_all();
}

void checkpoint(engine::Behaviour& rule, LevelManager& manager, engine::Collider& zone) {
    engine::GameObject& zone_object = zone.game_object();
    if (auto* box = zone_object.get_component<engine::BoxCollider>()) box->set_enabled(false);
    if (auto* sound = manager.cps ? manager.cps->get_component<engine::AudioSource>() : nullptr)
        sound->play();
    activate_first_child(rule.game_object(), true);
    // The timer runs on the rule, not on the zone, which is deactivated next. It calls by name, so
    // a rule that uses checkpoint needs its own ppoff.
    rule.schedule("ppoff", kCheckpointEffectSeconds);
    zone_object.set_active(false);
}

void checkpoint_effect_off(LevelManager& manager) {
    if (engine::GameObject* car = manager.current_car()) activate_first_child(*car, false);
}

void park(LevelManager& manager, engine::Collider& zone, ParkMarkers markers) {
    // Parked once: a failed level, or the zone entered again, does nothing.
    if (!manager.begin_ending(LevelManager::Ending::Completed)) return;
    // From here on this call owns the ending: a later begin_ending for a failure is refused, so
    // the steps below cannot mix with those of a failed level.
    engine::GameObject& zone_object = zone.game_object();
    finishing_camera(manager);
    stop_music();
    show_markers(zone_object, markers);
    freeze_car(manager);
    if (auto* sound = zone_object.get_component_in_children<engine::AudioSource>()) sound->play();
    manager.schedule("CompleteGame", kCompleteDelay);
}

}  // namespace rule_steps
