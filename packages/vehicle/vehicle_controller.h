#pragma once
// A drivable car. It sits on the car's root object next to a RigidBody; the
// body's shape comes from the box colliders on the car's parts, and four
// raycast wheels (see raycast_wheel.h) carry it. The wheels are the objects
// named in wheel_front_left ... wheel_rear_right: where each sits when the
// car starts is its centre with the suspension fully extended, and its
// visual follows the suspension, the steering and the rolling afterwards
// (the axle is the car's X axis; wheels need no collider).
//
// Inputs: throttle -1 to 1 (back to reverse: while the car still rolls
// forward it brakes first, and forward brakes while it rolls back), brake
// 0 to 1, steer -1 (left) to 1 (right), handbrake (locks the rear wheels).
// They hold until changed and are ignored while can_control is false.
//
// Units: max_speed and the speed readings are km/h; max_engine_torque is
// the engine's torque, which the gearing turns into a push of
// torque * kGearRatio / wheel_radius newtons shared by all four wheels. The
// engine stops pushing at max_speed (and at kMaxReverseSpeed backwards).
//
// The speed reading can be held at a value (the QA console's `car speed`):
// `speed` then reads that value until released, whatever the car does.
//
// Give a car one solid collider, a box from its underside to its roof: a
// zone reports each collider of a car apart, and the wheels need none.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "packages/vehicle/raycast_wheel.h"

namespace engine {
class GameObject;
class RigidBody;
}  // namespace engine

namespace engine {
class World;
}  // namespace engine

namespace vehicle {

class VehicleController : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleController, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleController>& t);

    enum Indicator : int32_t {
        kIndicatorOff = 0,
        kIndicatorRight = 1,
        kIndicatorLeft = 2,
        kIndicatorAll = 3
    };
    enum WheelIndex : size_t { kFrontLeft, kFrontRight, kRearLeft, kRearRight, kWheelCount };

    static constexpr float kGearRatio = 5.0f;
    static constexpr float kMaxReverseSpeed = 20.0f;  // km/h

    // The player's car: the first controller, in creation order, marked
    // is_player whose object is active and which is enabled; nullptr when none.
    static VehicleController* active_player();

    float max_engine_torque() const { return max_engine_torque_; }
    // Not negative and finite; anything else is refused with an error.
    void set_max_engine_torque(float torque);
    float max_speed() const { return max_speed_; }
    void set_max_speed(float kmh);

    // km/h, never negative; the held reading while one is held.
    float speed() const;
    // km/h along the car's heading, negative when rolling backwards.
    float forward_speed() const;
    void hold_speed_reading(float kmh);
    void release_speed_reading() { held_speed_.reset(); }
    bool speed_reading_held() const { return held_speed_.has_value(); }

    // A real indicator's rate. A side's lamps are lit for the first half of
    // each period, counted in game time from the moment the indicator was
    // switched, so the car's lamps and the dashboard's arrows blink together
    // and a paused game holds them.
    static constexpr double kIndicatorHz = 1.5;

    int32_t indicator() const { return indicator_; }
    // The indicator points to `side` (kIndicatorLeft or kIndicatorRight; all
    // points to both) and its blink is in its lit half now.
    bool indicator_lit(int32_t side) const;
    // 0 to 3; anything else is refused with an error.
    void set_indicator(int32_t state);
    // The stalk: pushing it the way it already points turns the indicator off.
    void indicator_left();
    void indicator_right();
    void indicator_all();
    void indicator_off() { switch_indicator(kIndicatorOff); }

    float throttle() const { return throttle_; }
    void set_throttle(float value);
    float brake() const { return brake_; }
    void set_brake(float value);
    float steer() const { return steer_; }
    void set_steer(float value);
    bool handbrake() const { return handbrake_; }
    void set_handbrake(bool on) { handbrake_ = on; }
    // Drops every input: no throttle, brake, steering or handbrake.
    void release_inputs();
    // The throttle the engine works with now: the throttle, or 0 while it
    // brakes against the rolling direction or the driver does not have the car.
    float engine_throttle() const;
    // What the lamps show: the brakes hold the car (the pedal, or the
    // throttle against the rolling direction), and the engine drives it backwards.
    bool braking() const;
    bool reversing() const { return engine_throttle() < 0; }

    bool can_control = true;
    bool is_player = true;

    engine::Ref<engine::GameObject> wheel_front_left;
    engine::Ref<engine::GameObject> wheel_front_right;
    engine::Ref<engine::GameObject> wheel_rear_left;
    engine::Ref<engine::GameObject> wheel_rear_right;

    // Each more than 0 and finite; anything else is refused with an error.
    float wheel_radius() const { return wheel_radius_; }
    void set_wheel_radius(float metres);
    float suspension_distance() const { return suspension_distance_; }
    void set_suspension_distance(float metres);
    // Steering lock at walking pace, degrees; it narrows as the car speeds up.
    float max_steer_angle() const { return max_steer_angle_; }
    void set_max_steer_angle(float degrees);
    // The lock at `kmh` (either way), degrees: what a full steer turns the wheels to.
    float steer_lock(float kmh) const;
    // Friction coefficient of the tyres.
    float grip() const { return grip_; }
    void set_grip(float coefficient);

    // The wheel as it stands after the last physics step; nullptr when the slot has no object.
    const RaycastWheel* wheel(WheelIndex index) const;
    // The angle the front wheels are turned to, degrees.
    float steer_angle() const;

    ~VehicleController() override;
    void awake() override;
    void fixed_update() override;
    void late_update() override;

  private:
    // The indicator to `state`; its blink counts from now when it changes.
    void switch_indicator(int32_t state);
    // What the driver's feet ask for this step.
    struct Pedals {
        float throttle = 0;  // as applied (0 while the car cannot be controlled)
        float push = 0;      // newtons of the engine along the car, signed
        float brake = 0;     // 0 to 1
    };

    struct Slot {
        engine::Ref<engine::GameObject> object;
        WheelSetup plan;
        RaycastWheel wheel;
        bool used = false;
    };

    engine::Ref<engine::GameObject> wheel_ref(size_t index) const;
    // Takes each wheel's place from its object when the slot's object is new.
    void fit_wheels();
    void steer_towards_input(float dt, float kmh);
    Pedals pedals(float kmh) const;
    // The throttle pushes against the car rolling at `kmh` (along its
    // heading): it brakes until the car stops.
    static bool brakes_against(float throttle, float kmh);
    WheelSetup wheel_setup(float mass_share) const;
    WheelCommand command_for(size_t index, const Pedals& pedals, int wheels,
                             float mass_share) const;
    void drive(engine::RigidBody& body, btRigidBody& bullet);
    void place_wheel_visuals();
    bool has_input() const;

    // The world this controller went live in; null until then.
    engine::World* world_ = nullptr;
    float max_engine_torque_ = 2000;
    float wheel_radius_ = 0.35f;
    float suspension_distance_ = 0.3f;
    float max_steer_angle_ = 30.0f;
    float grip_ = 1.0f;
    float max_speed_ = 160;
    std::optional<float> held_speed_;
    int32_t indicator_ = kIndicatorOff;
    double indicator_since_ = 0;  // game time of the last switch
    float throttle_ = 0;
    float brake_ = 0;
    float steer_ = 0;
    bool handbrake_ = false;
    // The steering as the driver's hands have it: it follows the input at a
    // limited rate, so a key press turns the wheels over a few frames.
    float steering_ = 0;
    float front_angle_ = 0;  // radians
    std::array<Slot, kWheelCount> slots_;
    bool warned_no_body_ = false;
    bool warned_no_wheels_ = false;
};

}  // namespace vehicle
