/*
 * Answers where the nearest street is to a place on the ground, and whether that place lies on a
 * road. Each query goes through the whole list and skips unusable streets, so the division by
 * length in nearest_on is sound.
 */
#include "game/modes/RoadNetwork.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace {

constexpr float kShortest = 0.01f;  // metres: a street shorter than this has no direction

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The street must be usable. On a street 10 m long, a place 4 m along and 3 m aside gives behind
// 4, ahead 6 and distance 3; one 3 m past the end is clamped to behind 10, ahead 0.
StreetPoint nearest_on(const Street& street, glm::vec2 place) {
    const glm::vec2 a = RoadNetwork::ground(street.from);
    const glm::vec2 line = RoadNetwork::ground(street.to) - a;
    const float length = glm::length(line);
    StreetPoint p;
    p.along = line / length;
    p.behind = std::clamp(glm::dot(place - a, p.along), 0.0f, length);
    p.ahead = length - p.behind;
    p.at = a + p.along * p.behind;
    p.height = street.from.y + (street.to.y - street.from.y) * (p.behind / length);
    p.distance = glm::length(place - p.at);
    return p;
}

}  // namespace

void RoadNetwork::describe(engine::TypeInfo<RoadNetwork>& t) {
    t.field("streets", &RoadNetwork::streets);
    t.field("lane_offset", &RoadNetwork::lane_offset);
    t.field("half_width", &RoadNetwork::half_width);
}

void RoadNetwork::awake() {
    // Only reports: the list keeps its bad entries, so the numbers logged match it.
    for (size_t k = 0; k < streets.size(); ++k)
        if (!usable(streets[k]))
            engine::Log::error("RoadNetwork on " + game_object().path() + ": street " +
                               std::to_string(k) +
                               " has no length or a bad number; it is left out");
}

bool RoadNetwork::usable(const Street& street) {
    return finite(street.from) && finite(street.to) &&
           glm::length(ground(street.to) - ground(street.from)) >= kShortest;
}

std::optional<StreetPoint> RoadNetwork::nearest(glm::vec2 place) const {
    std::optional<StreetPoint> best;
    for (const Street& street : streets) {
        if (!usable(street)) continue;
        const StreetPoint p = nearest_on(street, place);
        // On a tie the earlier street stays.
        if (!best || p.distance < best->distance) best = p;
    }
    return best;
}

bool RoadNetwork::on_roads(glm::vec2 place) const {
    const std::optional<StreetPoint> p = nearest(place);
    // The edge itself counts as road; with no usable street the answer is false.
    return p && p->distance <= half_width;
}
