#include "game/rules/RuleSteps.h"

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/modes/LevelManager.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/SoundController.h"

namespace rule_steps {

namespace {

void activate_first_child(engine::GameObject& object, bool active) {
    if (object.child_count() > 0) object.child(0)->set_active(active);
}

void finishing_camera(LevelManager& manager) {
    const int32_t car = PlayerSelectionController::currentPlayer;
    if (car < 0 || car >= ModeManager::kCarCount) return;
    if (static_cast<size_t>(car) < manager.anim_camers.size())
        engine::set_active(manager.anim_camers[car], true);
    engine::set_active(manager.rccamera, false);
}

void stop_music() {
    SoundController* sounds = SoundController::Instance.get();
    if (engine::AudioSource* music = sounds ? sounds->BGMusic.get() : nullptr) music->stop();
}

}  // namespace

void checkpoint(engine::Behaviour& rule, LevelManager& manager, engine::Collider& zone) {
    engine::GameObject& zone_object = zone.game_object();
    if (auto* box = zone_object.get_component<engine::BoxCollider>()) box->set_enabled(false);
    if (auto* sound = manager.cps ? manager.cps->get_component<engine::AudioSource>() : nullptr)
        sound->play();
    activate_first_child(rule.game_object(), true);
    rule.schedule("ppoff", kCheckpointEffectSeconds);
    zone_object.set_active(false);
}

void checkpoint_effect_off(LevelManager& manager) {
    if (engine::GameObject* car = manager.current_car()) activate_first_child(*car, false);
}

void park(LevelManager& manager, engine::Collider& zone) {
    engine::GameObject& zone_object = zone.game_object();
    finishing_camera(manager);
    stop_music();
    activate_first_child(zone_object, true);
    engine::GameObject* car = manager.current_car();
    if (auto* body = car ? car->get_component<engine::RigidBody>() : nullptr) body->freeze_all();
    if (auto* sound = zone_object.get_component_in_children<engine::AudioSource>()) sound->play();
    manager.schedule("CompleteGame", kCompleteDelay);
}

}  // namespace rule_steps
