#pragma once
// The parking rule component of the player's car: the challenge's bay
// completes it, and every hit on an obstacle (tagged "Hurdle") counts with
// the parking manager; the hit that brings the count to 4 (the third, as
// the count starts at 1) fails it. Its state lives in the manager.

#include <cstdint>

#include "engine/core/behaviour.h"

class Parking_Manager;

class parking_Collision : public engine::Behaviour {
    ENGINE_COMPONENT(parking_Collision, engine::Behaviour)
    static void describe(engine::TypeInfo<parking_Collision>& t);

  public:
    static constexpr const char* kObstacleTag = "Hurdle";
    // Fixed here, whatever limit the manager shows.
    static constexpr int32_t kFailingCount = 4;
    static constexpr double kFailDelay = 2;

    void on_trigger_enter(engine::Collider& zone) override;
    void on_collision_enter(const engine::Collision& collision) override;

  private:
    void count_hit(Parking_Manager& manager, engine::GameObject& obstacle);
    void fail(Parking_Manager& manager);
};
