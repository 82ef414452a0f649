#pragma once
// A body moved by the physics: gravity, forces, contacts with other colliders.
// Its shape is every solid collider on its object and on its descendants (down
// to the next body). Code that moves the object teleports the body (velocity
// kept); a kinematic body follows its transform and pushes dynamic bodies.
//
// Drag is as on phones: each step, velocity *= 1 / (1 + drag * dt). It is
// handed to Bullet as the damping that has this effect at the step length.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/component.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct BodyEntry;

class RigidBody : public Component {
    ENGINE_COMPONENT(RigidBody, Component)
    static void describe(TypeInfo<RigidBody>& t);

    // Axes a body is held on, in world space.
    enum Constraint : uint8_t {
        kFreezeNone = 0,
        kFreezePositionX = 1 << 0,
        kFreezePositionY = 1 << 1,
        kFreezePositionZ = 1 << 2,
        kFreezeRotationX = 1 << 3,
        kFreezeRotationY = 1 << 4,
        kFreezeRotationZ = 1 << 5,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
        kFreezeAll = kFreezePosition | kFreezeRotation,
    };

    ~RigidBody() override;

    float mass() const { return mass_; }
    void set_mass(float mass);
    bool is_kinematic() const { return is_kinematic_; }
    void set_is_kinematic(bool kinematic);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    float linear_drag() const { return linear_drag_; }
    void set_linear_drag(float drag);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);

    // Freezing an axis also stops the body's motion along it.
    void set_constraints(uint8_t axes);
    bool freezes(uint8_t axes) const { return (constraints_ & axes) == axes; }
    void set_freeze(uint8_t axes, bool on);
    void freeze_all() { set_constraints(kFreezeAll); }
    // Every position and rotation axis frozen; setting it freezes or frees all six.
    bool frozen() const { return constraints_ == kFreezeAll; }
    void set_frozen(bool on) { set_constraints(on ? kFreezeAll : kFreezeNone); }

    glm::vec3 velocity() const;
    void set_velocity(const glm::vec3& velocity);
    glm::vec3 angular_velocity() const;
    void set_angular_velocity(const glm::vec3& velocity);
    // A force in newtons through the centre, applied over the next physics step.
    void add_force(const glm::vec3& force);

    // Bullet's body while this one is in a physics world, else nullptr. It
    // stays the same object until the body leaves the world (on_disable):
    // anything holding it (an action, a constraint) must let go then.
    btRigidBody* bullet_body() const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend class PhysicsWorld;

    // Passes changed settings on; a change of kind (kinematic) rebuilds the body.
    void settings_changed(bool rebuild);

    float mass_ = 1;
    bool is_kinematic_ = false;
    bool use_gravity_ = true;
    float linear_drag_ = 0;
    float angular_drag_ = 0.05f;
    uint8_t constraints_ = kFreezeNone;
    // Kept while the body is out of a world; Bullet holds them while it is in.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angular_velocity_{0.0f};
    PhysicsWorld* physics_ = nullptr;
    BodyEntry* entry_ = nullptr;
};

}  // namespace engine
