#pragma once
// A rectangle on the ground: a trigger zone's box, or the marker that shows
// a bay, seen from above, with its centre and its two half axes (x across,
// z along), so the autopilot's route can ask whether a point is inside it
// and how far it reaches.

#include <glm/vec2.hpp>

#include "packages/vehicle/obstacle_field.h"

namespace engine {
class GameObject;
}

struct ZoneFootprint {
    glm::vec2 centre{0};
    glm::vec2 half_x{0};
    glm::vec2 half_z{0};

    // The zone's box collider on the ground (a 1 m square when it has none).
    static ZoneFootprint of(const engine::GameObject& zone);

    bool contains(glm::vec2 p) const;
    // How far this rectangle reaches either way of its centre along `axis`
    // (a unit vector on the ground).
    float reach_along(glm::vec2 axis) const;
    // Its length along z, from end to end.
    float length() const;
    // The same rectangle as an obstacle for the planner.
    vehicle::GroundBox as_box() const;
};
