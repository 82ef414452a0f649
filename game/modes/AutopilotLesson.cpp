#include "game/modes/AutopilotLesson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/modes/Driving_School_Manager.h"
#include "game/modes/ZoneFootprint.h"
#include "game/modes/ZoneTags.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

// A zone beside the car's line by more than this is on another street.
constexpr float kBeside = 5;
// The car's heading within about 45 degrees of the zone's street.
constexpr float kAlongStreet = 0.7f;
// The car waiting short of a light counts as at the line this far on.
constexpr float kWaitSlack = 3;
// Metres either way of the waiting point that count as there.
constexpr float kWaitAlong = 1;
constexpr float kWaitAcross = 1.5f;

// The active trigger zones with this tag, in creation order.
std::vector<const engine::GameObject*> active_zones(const char* tag) {
    std::vector<const engine::GameObject*> zones;
    for (engine::Component* c : engine::World::current().components()) {
        const auto* box = dynamic_cast<const engine::BoxCollider*>(c);
        if (box && box->alive() && box->is_trigger() && box->game_object().tag() == tag &&
            box->game_object().active_in_hierarchy())
            zones.push_back(&box->game_object());
    }
    return zones;
}

// The zone's street direction, the way the car drives along it.
glm::vec2 travel_along(const ZoneFootprint& zone, const vehicle::GroundPose& pose) {
    const glm::vec2 along = glm::normalize(zone.half_z);
    return glm::dot(pose.forward(), along) < 0 ? -along : along;
}

// Metres from the car's centre on to the zone's centre along the car's way,
// or nothing when the zone is not on the street the car drives along.
std::optional<float> ahead_of(const ZoneFootprint& zone, const vehicle::GroundPose& pose) {
    const glm::vec2 along = travel_along(zone, pose);
    if (glm::dot(pose.forward(), along) < kAlongStreet) return std::nullopt;
    const glm::vec2 to_zone = zone.centre - pose.at;
    const glm::vec2 across{along.y, -along.x};
    if (std::abs(glm::dot(to_zone, across)) > kBeside) return std::nullopt;
    return glm::dot(to_zone, along);
}

bool shown(const engine::Ref<engine::GameObject>& image) {
    return image && image->active_in_hierarchy();
}

}  // namespace

void AutopilotLesson::apply(const Driving_School_Manager& school, vehicle::VehicleController& car,
                            const vehicle::CarShape& shape, const vehicle::GroundPose& pose,
                            vehicle::Autopilot::Target& target) {
    switch (school.Levelindex) {
        case Driving_School_Manager::kIndicatorLesson:
            signal(car, pose);
            break;
        case Driving_School_Manager::kTrafficLightLesson:
            wait_for_green(school, pose, shape, target);
            break;
        case Driving_School_Manager::kDoubleLineLesson:
            keep_off_double_line(target);
            break;
        case Driving_School_Manager::kSpeedLimitLesson:
            target.kmh = std::min(target.kmh, kLimitKmh);
            break;
        case Driving_School_Manager::kStopSignLesson:
            stop_at_sign(pose, shape, target);
            break;
        default:
            break;
    }
}

// The indicator of the nearest turn zone still to come, off with none near.
void AutopilotLesson::signal(vehicle::VehicleController& car, const vehicle::GroundPose& pose) {
    int32_t wanted = vehicle::VehicleController::kIndicatorOff;
    float nearest = kLookAhead;
    const auto consider = [&](const char* tag, int32_t indicator) {
        for (const engine::GameObject* zone : active_zones(tag)) {
            const float d = glm::length(ZoneFootprint::of(*zone).centre - pose.at);
            if (d < nearest) {
                nearest = d;
                wanted = indicator;
            }
        }
    };
    consider(zone_tags::kLeftIndicator, vehicle::VehicleController::kIndicatorLeft);
    consider(zone_tags::kRightIndicator, vehicle::VehicleController::kIndicatorRight);
    if (car.indicator() != wanted) car.set_indicator(wanted);
}

// Short of a light's zone the car waits at the line, and goes on only while
// the light has just turned green, so it is still green when the car gets
// there; once let through it does not stop for that light again.
void AutopilotLesson::wait_for_green(const Driving_School_Manager& school,
                                     const vehicle::GroundPose& pose,
                                     const vehicle::CarShape& shape,
                                     vehicle::Autopilot::Target& target) {
    const double now = engine::Time::time();
    const bool green = shown(school.greenlightimg);
    if (green && !was_green_) green_since_ = now;
    was_green_ = green;
    const bool fresh = green && now - green_since_ <= kFreshGreenSeconds;
    for (const engine::GameObject* zone : active_zones(zone_tags::kTraffic)) {
        const std::string name = zone->path();
        if (let_through_.count(name)) continue;
        const ZoneFootprint light = ZoneFootprint::of(*zone);
        const std::optional<float> ahead = ahead_of(light, pose);
        if (!ahead) continue;
        const float gap = *ahead - light.length() / 2 - shape.length / 2;
        if (gap <= 0 || gap > kLookAhead) continue;
        if (fresh && gap <= kWaitShort + kWaitSlack) {
            let_through_.insert(name);
            continue;
        }
        const glm::vec2 along = travel_along(light, pose);
        const glm::vec2 across{along.y, -along.x};
        const glm::vec2 wait =
            light.centre - along * (light.length() / 2 + kWaitShort + shape.length / 2);
        target.name = "the line before " + name;
        target.goal = {[wait, along, across](const vehicle::GroundPose& p) {
                           const glm::vec2 d = p.at - wait;
                           return std::abs(glm::dot(d, along)) <= kWaitAlong &&
                                  std::abs(glm::dot(d, across)) <= kWaitAcross;
                       },
                       wait,
                       {}};
        target.allow_reverse = false;
        return;
    }
}

// The stop zone ahead, or the one the car is in, is the target until the
// zone has seen the car stand still and is done with (it then goes out).
void AutopilotLesson::stop_at_sign(const vehicle::GroundPose& pose, const vehicle::CarShape& shape,
                                   vehicle::Autopilot::Target& target) {
    for (const engine::GameObject* zone : active_zones(zone_tags::kStop)) {
        const ZoneFootprint stop = ZoneFootprint::of(*zone);
        const std::optional<float> ahead = ahead_of(stop, pose);
        if (!ahead || *ahead < -stop.length() / 2 ||
            *ahead - stop.length() / 2 - shape.length / 2 > kLookAhead)
            continue;
        target.name = "the stop at " + zone->path();
        target.goal = {
            [stop](const vehicle::GroundPose& p) { return stop.contains(p.at); }, stop.centre, {}};
        target.allow_reverse = false;
        return;
    }
}

void AutopilotLesson::keep_off_double_line(vehicle::Autopilot::Target& target) {
    for (const engine::GameObject* zone : active_zones(zone_tags::kDoubleLine))
        target.keep_out.push_back(ZoneFootprint::of(*zone).as_box());
}
