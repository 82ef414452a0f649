#pragma once
// A behaviour for test scenes: writes each trigger and collision callback its
// object hears to the log ("/Track/Zone: trigger enter with /Car0/Body"), so a console
// script can check with `expect log has` what the physics delivered.

#include "engine/core/behaviour.h"

namespace cargame {

class ContactLogger : public engine::Behaviour {
    ENGINE_COMPONENT(ContactLogger, engine::Behaviour)

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& collision) override;

    // Stays are many (one every physics step); they are written only when this is on.
    bool log_stays = false;
    static void describe(engine::TypeInfo<ContactLogger>& t);
};

}  // namespace cargame
