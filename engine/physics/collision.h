#pragma once
// What on_collision_enter learns about the contact that just began.

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class RigidBody;

struct Collision {
    // The other side's body object when it has a body, else its collider's object.
    GameObject* game_object = nullptr;
    // The other side's collider and the body it moves with (nullptr when static).
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;
    // The other side's velocity minus ours at the contact, as the two met.
    glm::vec3 relative_velocity{0.0f};
    glm::vec3 contact_point{0.0f};
};

}  // namespace engine
