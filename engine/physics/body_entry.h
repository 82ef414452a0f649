#pragma once
// The physics world's record of one RigidBody that is in it: Bullet's body,
// the shape made of its solid colliders, and the triggers that ride on it.

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/collider_entry.h"
#include "engine/physics/pose_stamp.h"

namespace engine {

class RigidBody;

struct BodyEntry {
    RigidBody* body = nullptr;
    GameObject* owner = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    // Several parts, or one not at the body's origin, make a compound shape.
    std::unique_ptr<btCompoundShape> compound;
    // The shape of a body without solid colliders (it sees nothing).
    btEmptyShape empty;
    // Solid colliders in creation order, which is the compound's child order.
    std::vector<ColliderEntry*> parts;
    std::vector<ColliderEntry*> triggers;
    // Shapes of parts that left, kept until the compound is rebuilt without them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    bool in_world = false;
    bool reshape = true;
    PoseStamp stamp;
    glm::vec3 scale{0.0f};
    // Motion as the step began, for the speed at which contacts begin.
    btVector3 velocity_before{0, 0, 0};
    btVector3 spin_before{0, 0, 0};
};

// The collider a Bullet object stands for; `child` picks the part of a
// compound. nullptr for objects that are not ours.
inline ColliderEntry* collider_at(const btCollisionObject* object, int child) {
    if (object->getUserIndex() == kColliderTag)
        return static_cast<ColliderEntry*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
    if (body->parts.empty()) return nullptr;
    if (!body->compound) return body->parts.front();
    if (child < 0 || static_cast<size_t>(child) >= body->parts.size()) return nullptr;
    return body->parts[static_cast<size_t>(child)];
}

}  // namespace engine
