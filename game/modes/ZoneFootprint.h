#pragma once
// A rectangle on the ground: a trigger zone's box or a car's footprint seen
// from above, with its centre and its two half axes (x across, z along), so
// the autopilot's route can ask whether a point is inside it and a parking
// bay whether a car stands within it.

#include <glm/vec2.hpp>

#include "packages/vehicle/obstacle_field.h"
#include "packages/vehicle/route_planner.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

struct ZoneFootprint {
    glm::vec2 centre{0};
    glm::vec2 half_x{0};
    glm::vec2 half_z{0};

    // The zone's box collider on the ground (a 1 m square when it has none).
    static ZoneFootprint of(const engine::GameObject& zone);

    // The point is inside the rectangle grown by `margin` metres on every side.
    bool contains(glm::vec2 p, float margin = 0) const;
    // Every corner of the box, seen from above however it is tilted, is
    // inside this rectangle grown by `margin`.
    bool holds(const engine::BoxCollider& box, float margin) const;
    // How far this rectangle reaches either way of its centre along `axis`
    // (a unit vector on the ground).
    float reach_along(glm::vec2 axis) const;
    // Its length along z, from end to end.
    float length() const;
    // The same rectangle as an obstacle for the planner.
    vehicle::GroundBox as_box() const;
};
