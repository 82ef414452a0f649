#pragma once
// The physics world's record of one collider that is in it: where it is
// placed (alone, as part of a body's shape, or as a trigger riding on a body)
// and the Bullet pieces it owns.

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/physics/pose_stamp.h"

namespace engine {

class Collider;
class GameObject;
struct BodyEntry;

// Tells in a Bullet object's user index what its user pointer points at.
inline constexpr int kColliderTag = 1;
inline constexpr int kBodyTag = 2;

struct ColliderEntry {
    enum class Placement : uint8_t {
        Pending,      // waits for the next flush to be placed
        Alone,        // its own static object: a static solid or a static trigger
        BodyPart,     // a child of its body's shape
        BodyTrigger,  // its own object, carried along with its body
    };

    Collider* collider = nullptr;
    GameObject* owner = nullptr;
    uint64_t serial = 0;
    uint32_t registration = 0;
    Placement placement = Placement::Pending;
    bool queued = false;  // in the flush queue
    BodyEntry* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // Alone: from the object to the root; on a body: up to the body's object.
    PoseStamp stamp;
    // On a body: the shape's pose in the body's frame.
    btTransform local = btTransform::getIdentity();
    glm::vec3 shape_scale{0.0f};
};

}  // namespace engine
