#pragma once
// Base of the shapes that take part in physics. A collider moves with the
// RigidBody on its own object or on the nearest ancestor that has one (a car's
// body is made of the box colliders on its parts); without one it is static.
// A trigger collider never pushes anything: it reports the colliders that
// enter it, stay in it and leave it.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct ColliderEntry;

class Collider : public Behaviour {
    ENGINE_COMPONENT(Collider, Behaviour)
    static void describe(TypeInfo<Collider>& t);

    ~Collider() override;

    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool trigger);
    // Offset of the shape in the object's own space.
    const glm::vec3& center() const { return center_; }
    void set_center(const glm::vec3& center);

    // The body this collider moves with, or nullptr when it is static.
    RigidBody* attached_rigidbody() const;
    // Counts the times this collider joined a physics world, so a contact
    // found before it left is not reported after it came back.
    uint32_t registration() const { return registration_; }

    // The Bullet shape of this collider at an object scale (absolute values).
    virtual std::unique_ptr<btCollisionShape> make_shape(const glm::vec3& scale) const = 0;

    void on_enable() override;
    void on_disable() override;

  protected:
    // Called by the shapes when a field that changes the shape is written.
    void shape_changed();

  private:
    friend class PhysicsWorld;

    bool is_trigger_ = false;
    glm::vec3 center_{0.0f};
    PhysicsWorld* physics_ = nullptr;
    ColliderEntry* entry_ = nullptr;
    uint32_t registration_ = 0;
};

}  // namespace engine
