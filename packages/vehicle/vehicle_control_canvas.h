#pragma once
// The on-screen driving controls. Sits on the controls' canvas object, whose
// three child canvases (one per control scheme) it names; it shows the one
// of the scheme in VehicleSettings and hides the others, when it is switched
// on and whenever the scheme changes.
//
// Its operations are what the on-screen buttons are bound to, and they drive
// the active player vehicle: the pedals (throttle; brake, which is the
// throttle backwards: it brakes, then reverses), steering left and right,
// the handbrake, the indicator stalk, and the steering of the steering
// wheel and the tilt (SteeringWheel, TiltSteering: set_steering_amount, or
// set_steering for a binding, -100 full left to 100 full right). Each press
// and release sets the inputs it concerns, so keys and scripts that set the
// others are left alone. Switching the controls off lets go of whatever
// they held.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace vehicle {

class VehicleControlCanvas : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleControlCanvas, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleControlCanvas>& t);

    engine::Ref<engine::GameObject> touch_buttons;
    engine::Ref<engine::GameObject> tilt;
    engine::Ref<engine::GameObject> steering_wheel;

    // Shows the current scheme's canvas only.
    void show_scheme();

    // The controls that `object` belongs to: the first on it or above it;
    // null when there are none.
    static VehicleControlCanvas* above(const engine::GameObject& object);

    void press_throttle();
    void release_throttle();
    void press_brake();
    void release_brake();
    void press_steer_left();
    void release_steer_left();
    void press_steer_right();
    void release_steer_right();
    void press_handbrake();
    void release_handbrake();
    void indicator_left();
    void indicator_right();
    void indicator_all();
    // -100 (full left) to 100 (full right); beyond that counts as full lock.
    void set_steering(int32_t percent);
    // -1 (full left) to 1 (full right), beyond that full lock; not a number
    // counts as straight ahead.
    void set_steering_amount(float amount);

    void on_enable() override;
    void on_disable() override;

  private:
    void send_pedals() const;
    void send_steering() const;
    void send_handbrake() const;
    bool holds_anything() const;

    bool throttle_held_ = false;
    bool brake_held_ = false;
    bool left_held_ = false;
    bool right_held_ = false;
    bool handbrake_held_ = false;
    float steering_ = 0;  // from the wheel or the tilt, -1 to 1
};

}  // namespace vehicle
