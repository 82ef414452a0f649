#pragma once
// Holds a benchmark's car to a speed, forwards or (negative) backwards, on
// the throttle alone at every physics step: full throttle below the speed,
// none above it. The car's own top speed only limits it forwards, and a
// car park's aisles are short at the car's reverse top speed.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "packages/vehicle/vehicle_controller.h"

namespace bench {

class PaceKeeper : public engine::Behaviour {
    ENGINE_COMPONENT(PaceKeeper, engine::Behaviour)

  public:
    float kmh = 0;
    engine::Ref<vehicle::VehicleController> car;

    void fixed_update() override {
        vehicle::VehicleController* c = car.get();
        if (!c) return;
        const float way = kmh < 0 ? -1.0f : 1.0f;
        c->set_throttle(way * c->forward_speed() < way * kmh ? way : 0.0f);
    }
};

}  // namespace bench
