#include "game/modes/AutopilotRoute.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/modes/RouteGuide.h"
#include "game/modes/ZoneTags.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

// A rectangle on the ground: its centre, its two half axes.
struct Footprint {
    glm::vec2 centre;
    glm::vec2 half_x;
    glm::vec2 half_z;

    std::array<glm::vec2, 4> corners() const {
        return {centre + half_x + half_z, centre + half_x - half_z, centre - half_x - half_z,
                centre - half_x + half_z};
    }
};

Footprint zone_footprint(const engine::GameObject& zone) {
    const auto* box = zone.get_component<engine::BoxCollider>();
    const glm::mat4 m = zone.transform().local_to_world();
    const glm::vec3 size = box ? box->size() : glm::vec3(1);
    const glm::vec3 centre = m * glm::vec4(box ? box->center() : glm::vec3(0), 1);
    const glm::vec3 x = glm::vec3(m[0]) * (size.x / 2);
    const glm::vec3 z = glm::vec3(m[2]) * (size.z / 2);
    return {{centre.x, centre.z}, {x.x, x.z}, {z.x, z.z}};
}

Footprint car_footprint(const vehicle::GroundPose& pose, const vehicle::CarShape& car) {
    return {pose.at, pose.right() * (car.width / 2), pose.forward() * (car.length / 2)};
}

bool inside(const Footprint& f, glm::vec2 p) {
    const glm::vec2 d = p - f.centre;
    const auto within = [&](glm::vec2 half) {
        const float l = glm::length(half);
        return l > 0 && std::abs(glm::dot(d, half / l)) <= l;
    };
    return within(f.half_x) && within(f.half_z);
}

vehicle::Autopilot::Target checkpoint_target(const engine::GameObject& zone) {
    const Footprint gate = zone_footprint(zone);
    return {zone.path(),
            {[gate](const vehicle::GroundPose& p) { return inside(gate, p.at); }, gate.centre},
            false,
            AutopilotRoute::kCheckpointKmh};
}

// Parked: square to the bay, either way round, with the zone's middle under
// the car (the zone is the bay's middle in the city, its far end in the car
// park, so the car is then in the bay).
vehicle::Autopilot::Target park_target(const engine::GameObject& zone,
                                       const vehicle::CarShape& car) {
    const Footprint bay = zone_footprint(zone);
    const glm::vec2 along = glm::normalize(bay.half_z);
    const float square = std::cos(AutopilotRoute::kSquareDegrees * std::numbers::pi_v<float> / 180);
    return {zone.path(),
            {[bay, along, square, car](const vehicle::GroundPose& p) {
                 return std::abs(glm::dot(p.forward(), along)) >= square &&
                        inside(car_footprint(p, car), bay.centre);
             },
             bay.centre},
            true,
            AutopilotRoute::kParkKmh,
            AutopilotRoute::kParkMargin};
}

}  // namespace

void AutopilotRoute::awake() {
    auto* pilot = game_object().get_component<vehicle::Autopilot>();
    if (!pilot) pilot = game_object().add_component<vehicle::Autopilot>();
    pilot->set_route([](const vehicle::GroundPose&) -> std::optional<vehicle::Autopilot::Target> {
        vehicle::VehicleController* car = vehicle::VehicleController::active_player();
        if (!car) return std::nullopt;
        return next_target(vehicle::Autopilot::shape_of(*car));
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
