#include "packages/vehicle/way_pursuit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

namespace vehicle {

namespace {

// Metres ahead of the rear axle the car steers for: short at parking pace,
// where the way turns tightly between obstacles, longer the faster it goes
// so it does not weave.
constexpr float kLookLeast = 2.0f;
constexpr float kLookPerMetrePerSecond = 0.6f;
// In the sharpest turn the way plans the car slows to this, and to this
// over the square of the share of that turn in the others.
constexpr float kTurnKmh = 20;
// With this little room round it (metres) the car drives at walking pace,
// and with this much at its cruising speed, as the way between parked cars
// leaves it no room to stray.
constexpr float kTightRoom = 0.15f;
constexpr float kOpenRoom = 0.5f;
constexpr float kTightKmh = 5;
// Braking for a turn or the end, metres per second squared.
constexpr float kEasing = 3;
// The turns and the tight room this far ahead slow the car already.
constexpr float kLookForTurns = 20;
// Close to the end the car still rolls this fast, so it gets there.
constexpr float kLeastKmh = 1.2f;
// The line is searched for the car this far behind and ahead of the last place.
constexpr float kSearchBack = 0.5f;
constexpr float kSearchAhead = 3;

float turn_between(float a) {
    return std::remainder(a, 2 * std::numbers::pi_v<float>);
}

}  // namespace

WayPursuit::WayPursuit(const std::vector<PlanStep>& way, size_t first, size_t last,
                       const CarShape& car)
    : car_(car), direction_(way[first + 1].direction) {
    for (size_t i = first; i <= last; ++i) {
        line_.push_back(rear_of(way[i].pose));
        room_.push_back(way[i].room);
    }
    along_.push_back(0);
    for (size_t j = 0; j + 1 < line_.size(); ++j) {
        const float length = glm::length(line_[j + 1] - line_[j]);
        along_.push_back(along_.back() + length);
        const float turn =
            std::abs(turn_between(way[first + j + 1].pose.heading - way[first + j].pose.heading));
        turn_.push_back(length > 1e-3f ? turn / length : 0);
    }
    beyond_ = way[last].pose.forward() * float(direction_);
}

glm::vec2 WayPursuit::rear_of(const GroundPose& pose) const {
    return pose.at - pose.forward() * car_.rear_axle;
}

glm::vec2 WayPursuit::point_at(float along) const {
    if (along >= length()) return line_.back() + beyond_ * (along - length());
    if (along <= 0) return line_.front();
    const size_t j = static_cast<size_t>(std::upper_bound(along_.begin(), along_.end(), along) -
                                         along_.begin()) -
                     1;
    const float length = along_[j + 1] - along_[j];
    const float t = length > 1e-4f ? (along - along_[j]) / length : 0;
    return line_[j] + (line_[j + 1] - line_[j]) * t;
}

WayPursuit::Place WayPursuit::place(const GroundPose& car, float along_hint) const {
    const glm::vec2 rear = rear_of(car);
    Place best{along_hint, std::numeric_limits<float>::max()};
    const auto consider = [&](glm::vec2 from, glm::vec2 dir, float at, float low, float high) {
        const float t = std::clamp(glm::dot(rear - from, dir), low, high);
        const float off = glm::length(rear - (from + dir * t));
        if (off < best.off) best = {at + t, off};
    };
    for (size_t j = 0; j + 1 < line_.size(); ++j) {
        if (along_[j + 1] < along_hint - kSearchBack || along_[j] > along_hint + kSearchAhead)
            continue;
        const float length = along_[j + 1] - along_[j];
        if (length < 1e-4f) continue;
        const glm::vec2 dir = (line_[j + 1] - line_[j]) / length;
        // The first segment reaches back before the start: the car may stop short of it.
        consider(line_[j], dir, along_[j], j == 0 ? -kSearchAhead : 0.0f, length);
    }
    consider(line_.back(), beyond_, length(), 0, kSearchAhead);
    return best;
}

float WayPursuit::wheel_angle(const GroundPose& car, const Place& place, float kmh) const {
    const float look = kLookLeast + kLookPerMetrePerSecond * std::abs(kmh) / 3.6f;
    const glm::vec2 rear = rear_of(car);
    const glm::vec2 way = point_at(place.along + look) - rear;
    const glm::vec2 travel = car.forward() * float(direction_);
    // Right of the way the car travels is a positive cross, seen from above.
    const float side = travel.y * way.x - travel.x * way.y;
    const float distance2 = std::max(glm::dot(way, way), 0.01f);
    // The arc from the rear axle through the point, as its turn per metre
    // travelled; backwards the wheels turn the other way for the same arc.
    const float curvature = 2 * side / distance2;
    return std::atan(float(direction_) * curvature * car_.wheel_base);
}

float WayPursuit::speed(const Place& place, float cruise, float end_kmh) const {
    const float top = cruise / 3.6f;
    const float sharpest = std::tan(car_.max_steer * RoutePlanner::kSteerShare) / car_.wheel_base;
    float v = top;
    for (size_t j = 0; j < turn_.size(); ++j) {
        if (along_[j + 1] < place.along || along_[j] > place.along + kLookForTurns) continue;
        const float share = std::clamp(turn_[j] / sharpest, 0.01f, 1.0f);
        const float open = std::clamp(
            (std::min(room_[j], room_[j + 1]) - kTightRoom) / (kOpenRoom - kTightRoom), 0.0f, 1.0f);
        const float limit =
            std::min(kTurnKmh / (share * share), kTightKmh + (cruise - kTightKmh) * open) / 3.6f;
        const float ahead = std::max(0.0f, along_[j] - place.along);
        v = std::min(v, std::sqrt(limit * limit + 2 * kEasing * ahead));
    }
    const float left = std::max(0.0f, length() - place.along);
    const float end = std::min(end_kmh, cruise) / 3.6f;
    v = std::min(v, std::sqrt(end * end + 2 * kEasing * left));
    return std::max(v * 3.6f, std::min(kLeastKmh, cruise));
}

}  // namespace vehicle
