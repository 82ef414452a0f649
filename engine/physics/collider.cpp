/*
 * Ties a collider's life to the physics world: enabling adds it, disabling or destroying it
 * removes it, and changed fields are reported. While physics_ is null the setters just store their
 * value.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/body_entry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void Collider::describe(TypeInfo<Collider>& t) {
    t.property<bool>("is_trigger", &Collider::is_trigger, &Collider::set_is_trigger);
    t.property<glm::vec3>("center", &Collider::center, &Collider::set_center);
}

Collider::~Collider() {
    // The world's entry holds a raw pointer to this collider, so it must go before the object
    // does.
    if (physics_) physics_->remove(*this);
}

void Collider::set_is_trigger(bool trigger) {
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    shape_changed();
}

void Collider::set_center(const glm::vec3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::error("Collider on " + name() + ": center must be a finite vector; kept as it was");
        return;
    }
    center_ = center;
    shape_changed();
}

RigidBody* Collider::attached_rigidbody() const {
    // The world's own record wins; without one, the nearest body is searched for from this object
    // upwards.
    if (entry_ && entry_->body) return entry_->body->body;
    for (GameObject* at = &game_object(); at; at = at->parent())
        if (RigidBody* body = at->get_component<RigidBody>()) return body;
    return nullptr;
}

void Collider::on_enable() {
    Scene* scene = game_object().scene();
    // An object outside a scene, or a scene outside a world, stays out of physics.
    if (scene && scene->world()) PhysicsWorld::of(*scene->world()).add(*this);
}

void Collider::on_disable() {
    if (physics_) physics_->remove(*this);
}

void Collider::shape_changed() {
    if (physics_) physics_->changed(*this);
}

}  // namespace engine
