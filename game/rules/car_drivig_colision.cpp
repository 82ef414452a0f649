/*
 * Turns the car's trigger events in the city into the shared rule steps. A zone's tag selects the
 * checkpoint or the parking step, and any other tag is ignored. A checkpoint schedules ppoff by
 * name, which then switches the car's effect off.
 */
#include "game/rules/car_drivig_colision.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/modes/Car_driving.h"
#include "game/rules/RuleSteps.h"

void car_drivig_colision::describe(engine::TypeInfo<car_drivig_colision>& t) {
    t.op("ppoff", &car_drivig_colision::ppoff);
}

void car_drivig_colision::on_trigger_enter(engine::Collider& zone) {
    Car_driving* manager = Car_driving::instance();
    // The five city levels share one rule set; any other level is inert.
    if (!manager || !manager->level_in_range()) return;
    const std::string& tag = zone.game_object().tag();
    if (tag == rule_steps::kCheckpointTag)
        rule_steps::checkpoint(*this, *manager, zone);
    else if (tag == rule_steps::kParkTag)
        rule_steps::park(*manager, zone, rule_steps::ParkMarkers::ShowFirst);
}

// Looks the manager up again, as it may have gone since the checkpoint.
void car_drivig_colision::ppoff() {
    if (Car_driving* manager = Car_driving::instance()) rule_steps::checkpoint_effect_off(*manager);
}
