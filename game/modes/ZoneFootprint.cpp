/*
 * Turns a box collider into a flat rectangle in world x and z and answers questions about it. `of`
 * builds the centre and the two half axes, whose lengths are the half sizes; the other methods
 * work from these alone.
 */
#include "game/modes/ZoneFootprint.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"

ZoneFootprint ZoneFootprint::of(const engine::GameObject& zone) {
    const auto* box = zone.get_component<engine::BoxCollider>();
    const glm::mat4 m = zone.transform().local_to_world();
    const glm::vec3 size = box ? box->size() : glm::vec3(1);
    const glm::vec3 centre = m * glm::vec4(box ? box->center() : glm::vec3(0), 1);
    // The matrix columns carry the object's rotation and scale, so a box 4 m wide on an object
    // scaled by 2 gets a half axis 4 m long.
    const glm::vec3 x = glm::vec3(m[0]) * (size.x / 2);
    const glm::vec3 z = glm::vec3(m[2]) * (size.z / 2);
    return {{centre.x, centre.z}, {x.x, x.z}, {z.x, z.z}};
}

bool ZoneFootprint::contains(glm::vec2 p, float margin) const {
    const glm::vec2 d = p - centre;
    const auto within = [&](glm::vec2 half) {
        const float l = glm::length(half);
        // Dividing by the length keeps the margin in metres: a half axis of 2 with a margin of 0.5
        // reaches 2.5. An axis without length contains nothing, and the test also avoids dividing
        // by zero.
        return l > 0 && std::abs(glm::dot(d, half / l)) <= l + margin;
    };
    return within(half_x) && within(half_z);
}

bool ZoneFootprint::holds(const engine::BoxCollider& box, float margin) const {
    const glm::mat4 m = box.game_object().transform().local_to_world();
    const glm::vec3 half = box.size() / 2.0f;
    // The three bits of the number pick the signs of x, y and z: corner 5 is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local =
            box.center() + glm::vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                     corner & 4 ? half.z : -half.z);
        const glm::vec3 world = m * glm::vec4(local, 1);
        if (!contains({world.x, world.z}, margin)) return false;
    }
    return true;
}

float ZoneFootprint::reach_along(glm::vec2 axis) const {
    return std::abs(glm::dot(half_x, axis)) + std::abs(glm::dot(half_z, axis));
}

float ZoneFootprint::length() const {
    return 2 * glm::length(half_z);
}

vehicle::GroundBox ZoneFootprint::as_box() const {
    // The yaw that turns +z towards the half axis along the rectangle, in radians.
    return {centre, {glm::length(half_x), glm::length(half_z)}, std::atan2(half_z.x, half_z.y)};
}
