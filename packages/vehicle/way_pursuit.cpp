#include "packages/vehicle/way_pursuit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

namespace vehicle {

namespace {

// The arc the way turns on is read this far ahead of the rear axle, metres
// and seconds of travel: the wheels take a moment to turn to it.
constexpr float kBendAhead = 0.3f;
constexpr float kBendAheadSeconds = 0.1f;
// A car beside the line or turned from it comes back onto it within about
// this many metres: short at parking pace, where the way turns tightly
// between obstacles, longer the faster it goes so it does not weave.
constexpr float kSettleLeast = 1.2f;
constexpr float kSettleSeconds = 0.5f;
// Beside the line by more than this, metres, the car steers back no harder.
constexpr float kBesideMost = 1.0f;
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
    const float backwards = direction_ < 0 ? std::numbers::pi_v<float> : 0.0f;
    for (size_t i = first; i <= last; ++i) {
        line_.push_back(rear_of(way[i].pose));
        room_.push_back(way[i].room);
        travel_.push_back(way[i].pose.heading + backwards);
    }
    along_.push_back(0);
    for (size_t j = 0; j + 1 < line_.size(); ++j) {
        const float length = glm::length(line_[j + 1] - line_[j]);
        along_.push_back(along_.back() + length);
        const float turn = turn_between(travel_[j + 1] - travel_[j]);
        bend_.push_back(length > 1e-3f ? turn / length : 0);
    }
    beyond_ = way[last].pose.forward() * float(direction_);
}

glm::vec2 WayPursuit::rear_of(const GroundPose& pose) const {
    return pose.at - pose.forward() * car_.rear_axle;
}

size_t WayPursuit::segment_at(float along, float& t) const {
    const auto upper = std::upper_bound(along_.begin(), along_.end(), along);
    const size_t j = std::min(static_cast<size_t>(std::max<ptrdiff_t>(upper - along_.begin(), 1)),
                              along_.size() - 1) -
                     1;
    const float length = along_[j + 1] - along_[j];
    t = length > 1e-4f ? std::clamp((along - along_[j]) / length, 0.0f, 1.0f) : 0;
    return j;
}

glm::vec2 WayPursuit::point_at(float along) const {
    if (along >= length()) return line_.back() + beyond_ * (along - length());
    if (along <= 0) return line_.front();
    float t = 0;
    const size_t j = segment_at(along, t);
    return line_[j] + (line_[j + 1] - line_[j]) * t;
}

float WayPursuit::travel_heading_at(float along) const {
    float t = 0;
    const size_t j = segment_at(along, t);
    return travel_[j] + turn_between(travel_[j + 1] - travel_[j]) * t;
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
    const float metres_per_second = std::abs(kmh) / 3.6f;
    // Seen along the way the rear axle travels: how far it stands to the
    // right of the line and how far it is turned to the right of it.
    const float along = std::clamp(place.along, 0.0f, length());
    const float way_heading = travel_heading_at(along);
    const GroundPose way{point_at(along), way_heading};
    const glm::vec2 off = rear_of(car) - way.at;
    const float beside = std::clamp(glm::dot(off, way.right()), -kBesideMost, kBesideMost);
    const float backwards = direction_ < 0 ? std::numbers::pi_v<float> : 0.0f;
    const float turned = turn_between(car.heading + backwards - way_heading);
    // The bend just ahead, and a correction that brings the car back onto
    // the line without overshooting it (critically damped over `settle`).
    float t = 0;
    const float ahead = along + kBendAhead + kBendAheadSeconds * metres_per_second;
    const float bend = ahead < length() ? bend_[segment_at(ahead, t)] : 0.0f;
    const float settle = std::max(kSettleLeast, kSettleSeconds * metres_per_second);
    const float curvature = bend - beside / (settle * settle) - 2 * std::sin(turned) / settle;
    // The rear axle's turn per metre travelled; backwards the wheels turn
    // the other way for the same arc.
    return std::atan(float(direction_) * curvature * car_.wheel_base);
}

float WayPursuit::speed(const Place& place, float cruise, float end_kmh) const {
    const float top = cruise / 3.6f;
    const float sharpest = std::tan(car_.max_steer * RoutePlanner::kSteerShare) / car_.wheel_base;
    float v = top;
    for (size_t j = 0; j < bend_.size(); ++j) {
        if (along_[j + 1] < place.along || along_[j] > place.along + kLookForTurns) continue;
        const float share = std::clamp(std::abs(bend_[j]) / sharpest, 0.01f, 1.0f);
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
