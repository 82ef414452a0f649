#pragma once
// One wheel of a car as a ray. The ray from the top of the wheel's suspension
// finds the road; a spring and damper hold the car up; the tyre pushes the
// car along and across the road, within its grip. The tyre rolls without
// slipping until its grip runs out: there is no wheel spin to integrate,
// which keeps a 50 Hz step stable and every run the same.
//
// Forces go to the body as a force through its centre plus a torque, worked
// out from the car's pose as the engine transform holds it (the body takes
// that pose at the start of the physics step, even after code moved the car).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btRigidBody;

namespace engine {
class PhysicsWorld;
class RigidBody;
}  // namespace engine

namespace vehicle {

// The car's body as the step begins.
struct ChassisState {
    glm::vec3 position{0.0f};  // the body's origin, which is its centre of mass
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angular_velocity{0.0f};
    float mass_share = 0;  // the mass one wheel carries
    float dt = 0;

    glm::vec3 point_velocity(const glm::vec3& point) const;
};

// What the controller asks of one wheel for one step.
struct WheelCommand {
    float steer_angle = 0;  // radians; positive turns right
    float drive_force = 0;  // newtons along the wheel, signed
    float brake_force = 0;  // newtons against the rolling direction
    float side_grip = 1;    // share of the grip left across the wheel (the handbrake lowers it)
};

// How a wheel is built, in the car's own space.
struct WheelSetup {
    // The wheel's centre with the suspension fully extended.
    glm::vec3 rest_position{0.0f};
    // The wheel visual's own rotation relative to the car, kept under steering and spin.
    glm::quat rest_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float radius = 0.35f;
    float suspension_distance = 0.3f;
    float spring = 0;  // newtons per metre of compression
    float damper = 0;  // newtons per metre per second
    float grip = 1;    // friction coefficient of the tyre on the road
};

class RaycastWheel {
  public:
    // Finds the road (the ray passes through the car's own body `self`) and
    // pushes `body`, Bullet's body of `self`.
    void step(const WheelSetup& plan, const WheelCommand& command, const ChassisState& chassis,
              engine::PhysicsWorld& physics, const engine::RigidBody& self, btRigidBody& body);

    bool grounded() const { return grounded_; }
    // How far the suspension is pushed in, 0 to suspension_distance.
    float compression() const { return compression_; }
    // Newtons the suspension carried in the last step.
    float load() const { return load_; }
    float steer_angle() const { return steer_angle_; }

    // Where the wheel's visual sits relative to the car: moved up by the
    // suspension, turned by the steering, rolled about the axle (the car's X axis).
    glm::vec3 visual_position(const WheelSetup& plan) const;
    glm::quat visual_rotation(const WheelSetup& plan) const;

  private:
    void push_along_road(const WheelSetup& plan, const WheelCommand& command,
                         const ChassisState& chassis, const glm::vec3& point,
                         const glm::vec3& normal, btRigidBody& body);

    bool grounded_ = false;
    float compression_ = 0;
    float load_ = 0;
    float steer_angle_ = 0;
    float spin_angle_ = 0;
};

}  // namespace vehicle
