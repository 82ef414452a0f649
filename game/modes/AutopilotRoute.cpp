#include "game/modes/AutopilotRoute.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/modes/AutopilotLesson.h"
#include "game/modes/Driving_School_Manager.h"
#include "game/modes/RouteGuide.h"
#include "game/modes/ZoneFootprint.h"
#include "game/modes/ZoneTags.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

vehicle::Autopilot::Target checkpoint_target(const engine::GameObject& zone) {
    const ZoneFootprint gate = ZoneFootprint::of(zone);
    vehicle::Autopilot::Target target;
    target.name = zone.path();
    target.goal = {
        [gate](const vehicle::GroundPose& p) { return gate.contains(p.at); }, gate.centre, {}};
    target.kmh = AutopilotRoute::kCheckpointKmh;
    return target;
}

// The bay the player is shown: the zone's target marker over it, or the
// zone itself when it has none.
ZoneFootprint bay_of(const engine::GameObject& zone) {
    const engine::GameObject* marker = zone.find_child(AutopilotRoute::kBayMarker);
    return ZoneFootprint::of(marker ? *marker : zone);
}

// Where along `axis` (metres from the bay's middle) the car, reaching
// `car_reach` either way of its centre, stands: as near the middle as it can
// while it reaches well into the zone, and within the bay.
float offset_in_bay(const ZoneFootprint& bay, const ZoneFootprint& zone, glm::vec2 axis,
                    float car_reach) {
    const float at = glm::dot(zone.centre - bay.centre, axis);
    const float zone_reach = zone.reach_along(axis);
    const float depth = std::min(AutopilotRoute::kIntoZone, zone_reach);
    const float offset =
        std::clamp(0.0f, at - zone_reach + depth - car_reach, at + zone_reach - depth + car_reach);
    const float room = std::max(0.0f, bay.reach_along(axis) - car_reach);
    return std::clamp(offset, -room, room);
}

// How far off the bay's line a car still counts as lined up for it: this
// much at the bay's chosen middle, more for each metre it still has to go
// (the run in has room to take it back), up to a most.
struct LineUp {
    float at_middle;
    float per_metre;
    float most;

    float allowed(float to_go) const { return std::min(at_middle + per_metre * to_go, most); }
};
constexpr LineUp kLineUpAcross{0.08f, 0.06f, 0.3f};  // metres beside the line
constexpr LineUp kLineUpTurned{2, 1.5f, 7};          // degrees turned from it
// However tight the bay, the car may stand this far off its middle.
constexpr float kLeastParkedAcross = 0.03f;

// Lined up for the bay: square to its line and near it, the nearer the
// closer to the chosen middle, so the short run from there (forwards or
// backwards) brings the car in straight.
bool lined_up(const vehicle::GroundPose& p, glm::vec2 aim, glm::vec2 along) {
    const glm::vec2 off = p.at - aim;
    const float to_go = std::abs(glm::dot(off, along));
    if (to_go > AutopilotRoute::kLineUpReach) return false;
    const float across = std::abs(off.x * along.y - off.y * along.x);
    const float turned = std::acos(std::min(1.0f, std::abs(glm::dot(p.forward(), along))));
    return across <= kLineUpAcross.allowed(to_go) &&
           turned <= kLineUpTurned.allowed(to_go) * std::numbers::pi_v<float> / 180;
}

// Parked: the car's whole footprint in the bay, square to it either way
// round and centred in it as far as the zone lets (a zone at the bay's end
// takes the car's end to it). The way lines the car up, then runs it
// straight in.
vehicle::Autopilot::Target park_target(const engine::GameObject& zone,
                                       const vehicle::CarShape& car) {
    const ZoneFootprint bay = bay_of(zone);
    const ZoneFootprint trigger = ZoneFootprint::of(zone);
    const glm::vec2 along = glm::normalize(bay.half_z);
    const glm::vec2 across = glm::normalize(bay.half_x);
    const glm::vec2 aim = bay.centre + along * offset_in_bay(bay, trigger, along, car.length / 2) +
                          across * offset_in_bay(bay, trigger, across, car.width / 2);
    vehicle::Settle settle;
    settle.at = aim;
    settle.axis = along;
    // Off the middle by no more than the bay leaves either side of the car.
    settle.across = std::clamp(bay.reach_along(across) - car.width / 2, kLeastParkedAcross,
                               AutopilotRoute::kParkedWithin);
    settle.along = AutopilotRoute::kParkedWithin;
    settle.turned = AutopilotRoute::kSquareDegrees * std::numbers::pi_v<float> / 180;
    vehicle::Autopilot::Target target;
    target.name = zone.path();
    target.goal = {[aim, along](const vehicle::GroundPose& p) { return lined_up(p, aim, along); },
                   aim, settle};
    target.allow_reverse = true;
    target.kmh = AutopilotRoute::kParkKmh;
    target.margin = AutopilotRoute::kParkMargin;
    return target;
}

}  // namespace

void AutopilotRoute::awake() {
    auto* pilot = game_object().get_component<vehicle::Autopilot>();
    // An Autopilot already on the object is reused, so its route is replaced instead of a second
    // one being added.
    if (!pilot) pilot = game_object().add_component<vehicle::Autopilot>();
    // Shared with the route, which may outlive this component on its object.
    auto lesson = std::make_shared<AutopilotLesson>();
    // The callback captures the lesson alone: next_target is static, so no pointer to this
    // component is kept.
    pilot->set_route(
        [lesson](const vehicle::GroundPose& pose) -> std::optional<vehicle::Autopilot::Target> {
            vehicle::VehicleController* car = vehicle::VehicleController::active_player();
            if (!car) return std::nullopt;
            const vehicle::CarShape shape = vehicle::Autopilot::shape_of(*car);
            std::optional<vehicle::Autopilot::Target> target = next_target(shape);
            const Driving_School_Manager* school = Driving_School_Manager::instance();
            if (target && school && school->level_in_range())
                lesson->apply(*school, *car, shape, pose, *target);
            return target;
        });
}

std::optional<vehicle::Autopilot::Target> AutopilotRoute::next_target(
    const vehicle::CarShape& car) {
    const RouteGuide* guide = engine::find_first<RouteGuide>();
    const engine::GameObject* zone = guide ? guide->target() : nullptr;
    if (!zone) return std::nullopt;
    if (zone->tag() == zone_tags::kPark) return park_target(*zone, car);
    return checkpoint_target(*zone);
}
