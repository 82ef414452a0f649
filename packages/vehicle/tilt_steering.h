#pragma once
// The tilt scheme's steering: the device held like a steering wheel. Each
// frame it reads the device's sideways tilt from engine::Input (fed by
// whatever senses it: a controller's accelerometer, a mouse drag on the
// desktop, a phone's motion sensor) and steers the car by tilt / full_tilt,
// nothing inside the dead zone, so a device held about level drives
// straight. A gauge picture, when set, leans with the tilt.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace vehicle {

class VehicleControlCanvas;

class TiltSteering : public engine::Behaviour {
    ENGINE_COMPONENT(TiltSteering, engine::Behaviour)
    static void describe(engine::TypeInfo<TiltSteering>& t);

  public:
    static constexpr float kFullTilt = 30;
    static constexpr float kDeadZone = 3;

    // Where the steering goes; the controls above this object when unset.
    engine::Ref<VehicleControlCanvas> controls;
    // Leans with the device's tilt; none when unset.
    engine::Ref<engine::Image> gauge;
    float full_tilt = kFullTilt;  // degrees of tilt for full lock
    float dead_zone = kDeadZone;  // degrees either side of level that steer nothing

    // What a tilt of `degrees` asks of the steering, -1 full left to 1 full
    // right; not a number counts as level.
    float steering_for(float degrees) const;
    // What the tilt asks of the steering now.
    float steering() const { return steering_; }

    void awake() override;
    void update() override;
    void on_disable() override;

  private:
    void steer(float amount);

    float steering_ = 0;
};

}  // namespace vehicle
