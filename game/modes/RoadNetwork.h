#pragma once
// The streets of a level's town, saved with the scene by the level tools:
// their centre lines, each with a lane either way whose middle lies
// `lane_offset` metres to the right of the line (seen along the lane), and
// the roads with their pavements, which reach `half_width` metres either
// side of it. The way back finds the nearest lane here and tells a car that
// has left the roads.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "game/modes/Street.h"

// The point of a street's centre line nearest to a place on the ground.
struct StreetPoint {
    glm::vec2 at{0.0f};     // x, z
    float height = 0;       // of the road there
    glm::vec2 along{0.0f};  // unit, from the street's start towards its end
    float distance = 0;     // from the place, on the ground
    float behind = 0;       // metres of the street before `at` (towards its start)
    float ahead = 0;        // and after it
};

class RoadNetwork : public engine::Behaviour {
    ENGINE_COMPONENT(RoadNetwork, engine::Behaviour)
    static void describe(engine::TypeInfo<RoadNetwork>& t);

  public:
    std::vector<Street> streets;
    float lane_offset = 1.75f;
    float half_width = 6.5f;

    // Streets without length or with bad numbers are reported once here and
    // left out of every answer.
    void awake() override;

    // The nearest point of any street to (x, z); nothing without a usable street.
    std::optional<StreetPoint> nearest(glm::vec2 place) const;
    // On a road or its pavement: within half_width of a street's centre line.
    bool on_roads(glm::vec2 place) const;

    // A place in the world as the streets see it: (x, z).
    static glm::vec2 ground(const glm::vec3& place) { return {place.x, place.z}; }

  private:
    static bool usable(const Street& street);
};
