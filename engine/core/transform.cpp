/*
 * Keeps only the pose relative to the parent and works out world values on demand by walking up
 * the parent chain, so nothing cached can go stale when an ancestor moves. World setters turn
 * their argument into parent space and end in the local setters, which store it and count the
 * change.
 */
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

glm::quat quat_from_euler_degrees(const glm::vec3& d) {
    // For example, (0, 90, 0) turns the forward axis +Z onto +X.
    glm::vec3 r = glm::radians(d);
    // Z first, then X, then Y, as level designers expect of yaw-pitch-roll.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

size_t Transform::child_count() const {
    return owner_.child_count();
}

Transform* Transform::child(size_t index) const {
    GameObject* c = owner_.child(index);
    return c ? &c->transform() : nullptr;
}

void Transform::set_local_position(const glm::vec3& p) {
    local_position_ = p;
    count_change();
}

void Transform::set_local_rotation(const glm::quat& q) {
    // Kept at unit length, because local_matrix() and the products in rotation() take it as a pure
    // rotation.
    local_rotation_ = glm::normalize(q);
    count_change();
}

void Transform::set_local_scale(const glm::vec3& s) {
    local_scale_ = s;
    count_change();
}

// A point is scaled first, then rotated, then moved: with scale 2 and position (1, 0, 0), the
// point (1, 0, 0) lands on (3, 0, 0).
glm::mat4 Transform::local_matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_);
    m *= glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

glm::mat4 Transform::local_to_world() const {
    const Transform* p = parent();
    return p ? p->local_to_world() * local_matrix() : local_matrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    // Its own rotation and scale do not move its origin, so the parent's matrix is enough.
    return p ? glm::vec3(p->local_to_world() * glm::vec4(local_position_, 1.0f)) : local_position_;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * local_rotation_ : local_rotation_;
}

void Transform::set_position(const glm::vec3& world) {
    const Transform* p = parent();
    // Under an unrotated, unscaled root parent at (5, 0, 0), world (7, 0, 0) is stored as (2, 0,
    // 0).
    set_local_position(p ? glm::vec3(glm::inverse(p->local_to_world()) * glm::vec4(world, 1.0f))
                         : world);
}

void Transform::set_rotation(const glm::quat& world) {
    const Transform* p = parent();
    set_local_rotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::set_euler_angles(const glm::vec3& degrees) {
    set_rotation(quat_from_euler_degrees(degrees));
}

glm::vec3 Transform::lossy_scale() const {
    const Transform* p = parent();
    // Multiplied axis by axis without regard to rotations, so it is only approximate where a
    // rotated child sits under an unevenly scaled parent.
    return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
void Transform::translate(const glm::vec3& world_offset) {
    set_position(position() + world_offset);
}

}  // namespace engine
