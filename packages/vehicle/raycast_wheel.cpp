#include "packages/vehicle/raycast_wheel.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace vehicle {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kAxle{1, 0, 0};
// Share of the sideways slip the tyre takes out in one step. Below 1 so that
// four wheels acting on one body at once do not overshoot and shake.
constexpr float kSideResponse = 0.5f;
// Rolling resistance: newtons per newton of load.
constexpr float kRollingResistance = 0.015f;

void push(btRigidBody& body, const ChassisState& chassis, const glm::vec3& force,
          const glm::vec3& point) {
    body.applyForce(engine::to_bt(force), engine::to_bt(point - chassis.position));
}

}  // namespace

glm::vec3 ChassisState::point_velocity(const glm::vec3& point) const {
    return velocity + glm::cross(angular_velocity, point - position);
}

void RaycastWheel::step(const WheelSetup& plan, const WheelCommand& command,
                        const ChassisState& chassis, engine::PhysicsWorld& physics,
                        const engine::RigidBody& self, btRigidBody& body) {
    steer_angle_ = command.steer_angle;
    const glm::vec3 up = chassis.rotation * kUp;
    const glm::vec3 top =
        chassis.position + chassis.rotation * (plan.rest_position + kUp * plan.suspension_distance);
    const float reach = plan.suspension_distance + plan.radius;
    // Triggers are not in the ray's way: a wheel rolls through a low zone onto the road.
    const auto road = physics.raycast(top, top - up * reach, &self);
    grounded_ = road.has_value();
    if (!grounded_) {
        compression_ = 0;
        load_ = 0;
        return;
    }
    const float length = std::clamp(road->distance - plan.radius, 0.0f, plan.suspension_distance);
    compression_ = plan.suspension_distance - length;
    const float closing = -glm::dot(chassis.point_velocity(top), up);
    const float spring = plan.spring * compression_;
    push(body, chassis, up * std::max(0.0f, spring + plan.damper * closing), top);
    // Grip follows the spring alone: with the damper in it, the tyre's push
    // would swing with every bounce and feed the bounce back.
    load_ = spring;
    push_along_road(plan, command, chassis, road->point, road->normal, body);
}

void RaycastWheel::push_along_road(const WheelSetup& plan, const WheelCommand& command,
                                   const ChassisState& chassis, const glm::vec3& point,
                                   const glm::vec3& normal, btRigidBody& body) {
    const glm::vec3 heading = chassis.rotation * glm::vec3(std::sin(command.steer_angle), 0.0f,
                                                           std::cos(command.steer_angle));
    glm::vec3 along = heading - normal * glm::dot(heading, normal);
    const float along_length = glm::length(along);
    // A wheel pointing into the road (the car on its side) has no grip to give.
    if (along_length < 1e-3f) return;
    along /= along_length;
    const glm::vec3 across = glm::cross(normal, along);

    const glm::vec3 v = chassis.point_velocity(point);
    const float rolling = glm::dot(v, along);
    const float slipping = glm::dot(v, across);
    spin_angle_ = std::fmod(spin_angle_ + rolling / plan.radius * chassis.dt, glm::two_pi<float>());

    // Brakes and rolling resistance stop the wheel but never turn it back.
    const float stop = std::abs(rolling) * chassis.mass_share / chassis.dt;
    const float resist = std::min(command.brake_force + kRollingResistance * load_, stop);
    float forward = command.drive_force - std::copysign(resist, rolling);
    float side = -slipping * chassis.mass_share / chassis.dt * kSideResponse;

    // The friction ellipse: what the tyre gives along and across shares one grip.
    const float grip = plan.grip * load_;
    const float side_grip = grip * std::max(command.side_grip, 0.01f);
    if (grip <= 0) return;
    const float used = std::hypot(forward / grip, side / side_grip);
    if (used > 1) {
        forward /= used;
        side /= used;
    }
    // The tyre's push acts at the height of the centre of mass: from the road
    // it would also pitch and roll the car, and those feed back through the
    // load on each wheel until the car hops.
    const glm::vec3 up = chassis.rotation * kUp;
    const glm::vec3 level = point + up * glm::dot(chassis.position - point, up);
    push(body, chassis, along * forward + across * side, level);
}

glm::vec3 RaycastWheel::visual_position(const WheelSetup& plan) const {
    return plan.rest_position + kUp * compression_;
}

glm::quat RaycastWheel::visual_rotation(const WheelSetup& plan) const {
    return glm::angleAxis(steer_angle_, kUp) * glm::angleAxis(spin_angle_, kAxle) *
           plan.rest_rotation;
}

}  // namespace vehicle
