#pragma once
// The nearest solid collider a ray met.

#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit length, facing the ray
    float distance = 0;      // from the ray's start
    Collider* collider = nullptr;
};

}  // namespace engine
