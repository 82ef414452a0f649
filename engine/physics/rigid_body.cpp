/*
 * Keeps a body's settings and links them to Bullet. Each setter stores its value in the component
 * first, so settings survive outside a world, and then notifies the physics world if physics_ is
 * set. Velocities and forces skip that path and go straight to Bullet's body, which also answers
 * velocity reads while it exists. Enabling joins the scene's world; disabling or destruction
 * leaves it.
 */
#include "engine/physics/rigid_body.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/body_entry.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Bullet treats a mass of 0 as a static body, so the floor has to stay above zero.
constexpr float kMinMass = 1e-4f;

struct AxisName {
    const char* name;
    uint8_t axis;
};

constexpr AxisName kAxisNames[] = {
    {"freeze_position_x", RigidBody::kFreezePositionX},
    {"freeze_position_y", RigidBody::kFreezePositionY},
    {"freeze_position_z", RigidBody::kFreezePositionZ},
    {"freeze_rotation_x", RigidBody::kFreezeRotationX},
    {"freeze_rotation_y", RigidBody::kFreezeRotationY},
    {"freeze_rotation_z", RigidBody::kFreezeRotationZ},
};

// Drag must be a finite number, at least 0.
float checked_drag(const RigidBody& body, const char* what, float drag) {
    // NaN and infinity fail the first test, negatives the second: -0.5 logs a warning and becomes
    // 0.
    if (std::isfinite(drag) && drag >= 0) return drag;
    Log::warning("RigidBody on " + body.name() + ": " + what + " " + std::to_string(drag) +
                 " is not a drag; 0 is used");
    return 0;
}

}  // namespace

void RigidBody::describe(TypeInfo<RigidBody>& t) {
    t.property<float>("mass", &RigidBody::mass, &RigidBody::set_mass);
    t.property<bool>("is_kinematic", &RigidBody::is_kinematic, &RigidBody::set_is_kinematic);
    t.property<bool>("use_gravity", &RigidBody::use_gravity, &RigidBody::set_use_gravity);
    t.property<float>("linear_drag", &RigidBody::linear_drag, &RigidBody::set_linear_drag);
    t.property<float>("angular_drag", &RigidBody::angular_drag, &RigidBody::set_angular_drag);
    for (const AxisName& a : kAxisNames) {
        // Captured by value, so the accessors do not depend on the loop variable.
        const uint8_t axis = a.axis;
        t.property<bool>(
            a.name, [axis](const RigidBody& b) { return b.freezes(axis); },
            [axis](RigidBody& b, bool on) { b.set_freeze(axis, on); });
    }
    // Writes the same six bits as the flags above, so whichever is set last wins.
    t.property<bool>("frozen", &RigidBody::frozen, &RigidBody::set_frozen);
    t.property<glm::vec3>("velocity", &RigidBody::velocity, &RigidBody::set_velocity);
    t.property<glm::vec3>("angular_velocity", &RigidBody::angular_velocity,
                          &RigidBody::set_angular_velocity);
}

RigidBody::~RigidBody() {
    if (physics_) physics_->remove(*this);
}

void RigidBody::set_mass(float mass) {
    // The finite test is needed because NaN < kMinMass is false and would slip through. A mass of
    // 0 becomes 0.0001.
    if (!std::isfinite(mass) || mass < kMinMass) {
        Log::warning("RigidBody on " + name() + ": mass " + std::to_string(mass) +
                     " is not a usable mass; " + std::to_string(kMinMass) + " is used");
        mass = kMinMass;
    }
    mass_ = mass;
    settings_changed(false);
}

void RigidBody::set_is_kinematic(bool kinematic) {
    // This is the one setting that asks for a rebuild, so setting the same value again must not
    // cause one.
    if (kinematic == is_kinematic_) return;
    is_kinematic_ = kinematic;
    settings_changed(true);
}

void RigidBody::set_use_gravity(bool on) {
    use_gravity_ = on;
    settings_changed(false);
}

void RigidBody::set_linear_drag(float drag) {
    linear_drag_ = checked_drag(*this, "linear_drag", drag);
    settings_changed(false);
}

void RigidBody::set_angular_drag(float drag) {
    angular_drag_ = checked_drag(*this, "angular_drag", drag);
    settings_changed(false);
}

void RigidBody::set_constraints(uint8_t axes) {
    // Drops bits outside the six axes, since frozen() compares for equality: 0xFF is stored as 63,
    // which is kFreezeAll.
    constraints_ = axes & kFreezeAll;
    settings_changed(false);
}

void RigidBody::set_freeze(uint8_t axes, bool on) {
    // With X held (1), freezing Y (2) gives 3; freeing Y again gives 3 & ~2 = 1.
    set_constraints(on ? (constraints_ | axes) : (constraints_ & ~axes));
}

glm::vec3 RigidBody::velocity() const {
    if (const btRigidBody* body = bullet_body()) return to_glm(body->getLinearVelocity());
    return velocity_;
}

void RigidBody::set_velocity(const glm::vec3& velocity) {
    if (!finite(velocity)) {
        Log::error("RigidBody on " + name() + ": velocity must be a finite vector; kept as it was");
        return;
    }
    // Stored even when Bullet has the body, but velocity() then reads Bullet's value, which can
    // differ.
    velocity_ = velocity;
    if (btRigidBody* body = bullet_body()) {
        // The linear factor scales each axis, so an axis whose factor is 0 gets no speed.
        body->setLinearVelocity(to_bt(velocity) * body->getLinearFactor());
        // Bullet does not move a sleeping body, so a new velocity must wake it.
        body->activate();
    }
}

glm::vec3 RigidBody::angular_velocity() const {
    if (const btRigidBody* body = bullet_body()) return to_glm(body->getAngularVelocity());
    return angular_velocity_;
}

void RigidBody::set_angular_velocity(const glm::vec3& velocity) {
    if (!finite(velocity)) {
        Log::error("RigidBody on " + name() +
                   ": angular_velocity must be a finite vector; kept as it was");
        return;
    }
    angular_velocity_ = velocity;
    if (btRigidBody* body = bullet_body()) {
        body->setAngularVelocity(to_bt(velocity) * body->getAngularFactor());
        body->activate();
    }
}

void RigidBody::add_force(const glm::vec3& force) {
    if (!finite(force)) {
        Log::error("RigidBody on " + name() + ": add_force needs a finite vector");
        return;
    }
    // Without a Bullet body, or on a kinematic one, the force is dropped, not saved for later.
    if (btRigidBody* body = bullet_body(); body && !is_kinematic_) {
        body->applyCentralForce(to_bt(force));
        body->activate();
    }
}

btRigidBody* RigidBody::bullet_body() const {
    if (!physics_) return nullptr;
    // Must come before entry_ is read: a body added or changed since the last step is placed here,
    // so callers can use it at once.
    physics_->flush();
    return entry_ ? entry_->rigid.get() : nullptr;
}

void RigidBody::on_enable() {
    Scene* scene = game_object().scene();
    // An object without a scene or world leaves the body out of physics, working from its stored
    // fields.
    if (scene && scene->world()) PhysicsWorld::of(*scene->world()).add(*this);
}

void RigidBody::on_disable() {
    if (physics_) physics_->remove(*this);
}

void RigidBody::settings_changed(bool rebuild) {
    if (physics_) physics_->changed(*this, rebuild);
}

}  // namespace engine
