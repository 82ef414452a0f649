#include "game/rules/parking_Collision.h"

#include "engine/core/game_object.h"
#include "engine/core/saturating.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/platform/platform.h"
#include "game/modes/Parking_Manager.h"
#include "game/rules/RuleSteps.h"
#include "packages/tween/tween.h"

// Nothing to register: the delayed calls go to the manager, not to this component.
void parking_Collision::describe(engine::TypeInfo<parking_Collision>&) {}

void parking_Collision::on_trigger_enter(engine::Collider& zone) {
    Parking_Manager* manager = Parking_Manager::instance();
    // The ten challenges share one rule set; any other level is inert.
    if (!manager || !manager->level_in_range()) return;
    if (zone.game_object().tag() == rule_steps::kParkTag)
        rule_steps::park(*manager, zone, rule_steps::ParkMarkers::TargetForSuccess);
}

void parking_Collision::on_collision_enter(const engine::Collision& collision) {
    Parking_Manager* manager = Parking_Manager::instance();
    if (!manager) return;
    if (collision.game_object && collision.game_object->tag() == kObstacleTag)
        count_hit(*manager, *collision.game_object);
    // The contact that finds the count at the limit fails, an obstacle's or
    // not; the level fails once, and not once it is parked.
    if (manager->collisionCount == kFailingCount &&
        manager->begin_ending(LevelManager::Ending::Failed))
        fail(*manager);
}

void parking_Collision::count_hit(Parking_Manager& manager, engine::GameObject& obstacle) {
    if (auto* animation = obstacle.get_component<tween::Tween>()) {
        // Enabling plays it; an obstacle hit again plays it again.
        if (animation->enabled())
            animation->restart();
        else
            animation->set_enabled(true);
    }
    engine::Platform::current().vibrate();
    manager.PlayRandomSound();
    manager.UpdateCollisionText();
    // Raised after the text update, which therefore runs with the count from before this hit. From
    // a start of 1, three hits give 2, 3 and 4. The addition stops at the integer limit instead of
    // overflowing.
    manager.collisionCount = engine::saturating_add(manager.collisionCount, 1);
}

void parking_Collision::fail(Parking_Manager& manager) {
    rule_steps::stop_music();
    rule_steps::freeze_car(manager);
    manager.schedule("FailGame", kFailDelay);
    engine::set_active(manager.rccanvas, false);
}
