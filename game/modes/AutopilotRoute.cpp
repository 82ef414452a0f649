#include "game/modes/AutopilotRoute.h"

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
    target.goal = {[gate](const vehicle::GroundPose& p) { return gate.contains(p.at); },
                   gate.centre};
    target.kmh = AutopilotRoute::kCheckpointKmh;
    return target;
}

// Parked: square to the bay, either way round, with the whole footprint in
// the bay (the zone's box), well within the bay's own tolerance, so the bay
// arms its zone round the car.
vehicle::Autopilot::Target park_target(const engine::GameObject& zone,
                                       const vehicle::CarShape& car) {
    const ZoneFootprint bay = ZoneFootprint::of(zone);
    const glm::vec2 along = glm::normalize(bay.half_z);
    const float square = std::cos(AutopilotRoute::kSquareDegrees * std::numbers::pi_v<float> / 180);
    vehicle::Autopilot::Target target;
    target.name = zone.path();
    target.goal = {[bay, along, square, car](const vehicle::GroundPose& p) {
                       return std::abs(glm::dot(p.forward(), along)) >= square &&
                              bay.holds(ZoneFootprint::of_car(p, car), AutopilotRoute::kParkWithin);
                   },
                   bay.centre};
    target.allow_reverse = true;
    target.kmh = AutopilotRoute::kParkKmh;
    target.margin = AutopilotRoute::kParkMargin;
    return target;
}

}  // namespace

void AutopilotRoute::awake() {
    auto* pilot = game_object().get_component<vehicle::Autopilot>();
    if (!pilot) pilot = game_object().add_component<vehicle::Autopilot>();
    // Shared with the route, which may outlive this component on its object.
    auto lesson = std::make_shared<AutopilotLesson>();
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
