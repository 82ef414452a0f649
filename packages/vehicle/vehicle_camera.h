#pragma once
// The driving camera: follows the active player vehicle from `distance`
// metres behind it and `height` metres above it, looking at the car. It
// swings round behind the car smoothly as the car turns (follow_rate: how
// quickly, per second; 0 keeps it straight behind at once), and jumps into
// place when it starts following a car. Deactivating its object switches it off.
//
// It never sits inside a wall: where something solid (a building, a wall,
// the ground) stands between the car and its place, it comes in along the
// line to the car, in front of it at once, and goes back out smoothly
// (return_rate, per second) once the way is clear. The line is tested as a
// bundle of rays round it, so the camera's near plane keeps clear too.

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace vehicle {

class VehicleController;

class VehicleCamera : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleCamera, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleCamera>& t);

    // Metres above the car's origin that the camera looks at.
    static constexpr float kLookAbove = 0.8f;
    // Metres between the rays of the bundle and its middle: about the reach
    // of the near plane's corners, with some to spare.
    static constexpr float kClearance = 0.35f;

    float distance() const { return distance_; }
    // Finite and not negative; anything else is refused with an error.
    void set_distance(float metres);
    float height() const { return height_; }
    // Finite; anything else is refused with an error.
    void set_height(float metres);
    float follow_rate() const { return follow_rate_; }
    void set_follow_rate(float per_second);
    float return_rate() const { return return_rate_; }
    void set_return_rate(float per_second);
    // Metres from the looked-at point to the camera this frame: `distance`
    // and `height` make the most, a wall in between less.
    float reach() const { return reach_; }

    // Jumps into place behind the car at the next frame instead of swinging
    // there (a car set down somewhere else).
    void snap_behind() { snap_ = true; }

    // The car followed at the last frame; nullptr before the first or when there was none.
    VehicleController* target() const { return target_.get(); }

    void on_enable() override;
    void late_update() override;

  private:
    void follow(const VehicleController& car, float dt);
    // Metres along the line from `look` to `wanted` that are clear of solids.
    float clear_reach(const VehicleController& car, const glm::vec3& look,
                      const glm::vec3& wanted) const;

    float distance_ = 6;
    float height_ = 2;
    float follow_rate_ = 4;
    float return_rate_ = 3;
    float reach_ = 0;
    engine::Ref<VehicleController> target_;
    // The direction the camera looks along, about the vertical, radians.
    float yaw_ = 0;
    bool snap_ = true;
};

}  // namespace vehicle
