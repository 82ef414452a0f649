#pragma once
// The driving camera: follows the active player vehicle from `distance`
// metres behind it and `height` metres above it, looking at the car. It
// swings round behind the car smoothly as the car turns (follow_rate: how
// quickly, per second; 0 keeps it straight behind at once), and jumps into
// place when it starts following a car. Deactivating its object switches it off.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace vehicle {

class VehicleController;

class VehicleCamera : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleCamera, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleCamera>& t);

    // Metres above the car's origin that the camera looks at.
    static constexpr float kLookAbove = 0.8f;

    float distance() const { return distance_; }
    // Finite and not negative; anything else is refused with an error.
    void set_distance(float metres);
    float height() const { return height_; }
    // Finite; anything else is refused with an error.
    void set_height(float metres);
    float follow_rate() const { return follow_rate_; }
    void set_follow_rate(float per_second);

    // The car followed at the last frame; nullptr before the first or when there was none.
    VehicleController* target() const { return target_.get(); }

    void on_enable() override;
    void late_update() override;

  private:
    void follow(const VehicleController& car, float dt);

    float distance_ = 6;
    float height_ = 2;
    float follow_rate_ = 4;
    engine::Ref<VehicleController> target_;
    // The direction the camera looks along, about the vertical, radians.
    float yaw_ = 0;
    bool snap_ = true;
};

}  // namespace vehicle
