#pragma once
// The on-screen steering wheel of the wheel scheme: a round picture that a
// finger turns. It sits on a button's object, so the pointer holds the
// button while the finger is down and hands the wheel the finger's place
// (engine::PointerDragHandler). The wheel turns as the finger goes round
// its centre, from where the finger came down (a press alone does not jerk
// it), through whole turns up to `lock` degrees either way, and the car
// steers by angle / lock. Let go, it springs back to the centre at
// `return_speed`. Its picture turns with it.
//
// The lock is 450 degrees, a road car's one and a quarter turns: small
// corrections on the straight stay small, and a parking turn winds the
// wheel round as a driver does.

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_drag_handler.h"

namespace engine {
class Image;
}

namespace vehicle {

class VehicleControlCanvas;

class SteeringWheel : public engine::Behaviour, public engine::PointerDragHandler {
    ENGINE_COMPONENT(SteeringWheel, engine::Behaviour)
    static void describe(engine::TypeInfo<SteeringWheel>& t);

  public:
    static constexpr float kLock = 450;
    static constexpr float kReturnSpeed = 720;
    // A finger this close to the centre (a share of the wheel's radius) has
    // no clear angle: the wheel holds until it moves out again.
    static constexpr float kDeadCentre = 0.15f;

    // Where the steering goes; the controls above this object when unset.
    engine::Ref<VehicleControlCanvas> controls;
    // The picture that turns; the one on this object when unset.
    engine::Ref<engine::Image> image;
    float lock = kLock;                 // degrees either way from the centre
    float return_speed = kReturnSpeed;  // degrees a second back to the centre, let go

    // Degrees from the centre, positive turned clockwise (to the right).
    float angle() const { return angle_; }
    bool held() const { return held_; }
    // angle / lock: -1 full left to 1 full right.
    float steering() const;

    void on_pointer_down(glm::vec2 point) override;
    void on_pointer_drag(glm::vec2 point) override;
    void on_pointer_up() override;

    void awake() override;
    void update() override;
    void on_disable() override;

  private:
    // The finger's angle round the wheel's centre, clockwise from the top;
    // false too near the centre to tell.
    bool finger_angle(glm::vec2 point, float* degrees) const;
    void turn_to(float degrees);

    float angle_ = 0;
    float grip_ = 0;  // the finger's angle when last seen
    bool gripping_ = false;
    bool held_ = false;
};

}  // namespace vehicle
