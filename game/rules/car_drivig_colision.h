#pragma once
// The city rule component of the player's car: checkpoints along the route
// acknowledge the car, and the parking zone at the end completes the level.
// It acts only for the city's five levels, and never fails one.

#include "engine/core/behaviour.h"

class car_drivig_colision : public engine::Behaviour {
    ENGINE_COMPONENT(car_drivig_colision, engine::Behaviour)
    static void describe(engine::TypeInfo<car_drivig_colision>& t);

  public:
    void on_trigger_enter(engine::Collider& zone) override;
    void ppoff();
};
