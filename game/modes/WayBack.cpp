/*
 * Watches the player's car at each physics step and, on request, sets it back on a lane. Three
 * timers, one for each kind of trouble, are all the state that lasts between steps: watch adds to
 * them, forget_trouble clears them, and offered compares them with one threshold to decide whether
 * the button shows. Recover runs apart from that loop: it looks for a free spot first and moves
 * the car only once it has one, so a failed search leaves the car and the timers as they were.
 */
#include "game/modes/WayBack.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/modes/RoadNetwork.h"
#include "game/modes/RouteGuide.h"
#include "packages/vehicle/vehicle_camera.h"
#include "packages/vehicle/vehicle_controller.h"

namespace {

// The footprint of a car without a box of its own, metres.
constexpr float kPlainWidth = 2;
constexpr float kPlainLength = 5;
// Metres along the street within which the guide's target counts as beside
// the car rather than ahead or behind it.
constexpr float kTargetBeside = 1;

// The spot's test box, half sizes: the car's footprint with the margin.
glm::vec3 box_half(const vehicle::VehicleController& car) {
    float width = kPlainWidth;
    float length = kPlainLength;
    // The first box found on the car or its children gives the footprint; its height is not used,
    // since the test box has fixed bottom and top heights.
    if (const auto* box = car.game_object().get_component_in_children<engine::BoxCollider>()) {
        width = box->size().x;
        length = box->size().z;
    }
    return {width / 2 + WayBack::kBoxMargin, (WayBack::kBoxTop - WayBack::kBoxBottom) / 2,
            length / 2 + WayBack::kBoxMargin};
}

// The k-th spot along the lane from the nearest: 0, one step ahead, one
// back, two ahead, two back...
float slide(int k) {
    // The integer division pairs the spots: k = 1 and 2 both give one step, k = 3 and 4 two. With
    // 2 m steps the offsets run 0, 2, -2, 4, -4.
    const float steps = static_cast<float>((k + 1) / 2);
    return (k % 2 == 1 ? 1.0f : -1.0f) * steps * WayBack::kSlideStep;
}

}  // namespace

void WayBack::describe(engine::TypeInfo<WayBack>& t) {
    t.field("roads", &WayBack::roads);
    t.field("button", &WayBack::button);
    // The timers are private but registered as fields too, so the reflection can reach them.
    t.field("stuck_seconds", &WayBack::stuck_seconds);
    t.field("flipped_seconds", &WayBack::flipped_seconds);
    t.field("off_road_seconds", &WayBack::off_road_seconds);
    t.op("Recover", &WayBack::Recover);
}

void WayBack::awake() {
    // A missing reference is only logged: the later code tests both for null, so the component
    // keeps running without them.
    if (!roads)
        engine::Log::error("WayBack on " + game_object().path() +
                           ": roads has no RoadNetwork; no car is ever set back on a lane");
    if (!button)
        engine::Log::error("WayBack on " + game_object().path() +
                           ": there is no button; the way back is never offered");
}

void WayBack::fixed_update() {
    const vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    const engine::RigidBody* body = car ? car->get_component<engine::RigidBody>() : nullptr;
    // In any other case the timers are cleared rather than paused, so a car that is released again
    // starts its three seconds afresh.
    if (car && body && !body->frozen() && car->can_control)
        watch(*car, engine::Time::delta_time());
    else
        forget_trouble();
    // Runs after the timers are up to date, so the button follows the state of this same step.
    show(offered());
}

void WayBack::watch(const vehicle::VehicleController& car, float dt) {
    const float kmh = car.speed();
    // Between the two speeds, or standing with the throttle released, the count is neither raised
    // nor cleared. A car that rocks at 3 km/h while trying to get free thus keeps the time it has
    // gathered.
    if (kmh > kMovingKmh)
        stuck_seconds = 0;
    else if (kmh < kStandingKmh && std::abs(car.throttle()) > kThrottleHeld)
        stuck_seconds += dt;
    // Unlike the stuck time, this one and the off-road time drop to zero in the first step without
    // the trouble. An up height of 0.5 is a tilt of 60 degrees.
    flipped_seconds = car.transform().up().y < kUpright ? flipped_seconds + dt : 0;
    const bool off_road =
        roads && !roads->on_roads(RoadNetwork::ground(car.transform().position()));
    off_road_seconds = off_road ? off_road_seconds + dt : 0;
}

void WayBack::forget_trouble() {
    stuck_seconds = 0;
    flipped_seconds = 0;
    off_road_seconds = 0;
}

bool WayBack::offered() const {
    // Each timer must reach the threshold by itself: two seconds stuck and two off the roads offer
    // nothing.
    return stuck_seconds >= kTroubleSeconds || flipped_seconds >= kTroubleSeconds ||
           off_road_seconds >= kTroubleSeconds;
}

void WayBack::show(bool on) {
    // Called at each physics step, so the button is touched only when its state has to change.
    if (button && button->active_self() != on) button->set_active(on);
}

void WayBack::Recover() {
    vehicle::VehicleController* car = vehicle::VehicleController::active_player();
    if (!car || !roads) return;
    const std::optional<Spot> spot = find_spot(*car);
    if (!spot) {
        engine::Log::warning("WayBack on " + game_object().path() +
                             ": no lane near the car has room for it; it stays where it is");
        return;
    }
    set_down(*car, *spot);
    // Without this the old times would bring the button back at the next physics step.
    forget_trouble();
    show(false);
}

// Needs `roads` to be set, which Recover checks. Returns nothing when there is no usable street or
// no spot is free.
std::optional<WayBack::Spot> WayBack::find_spot(const vehicle::VehicleController& car) const {
    const std::optional<StreetPoint> street =
        roads->nearest(RoadNetwork::ground(car.transform().position()));
    if (!street) return std::nullopt;
    const float way = facing(*street, car);
    const glm::vec2 forward = street->along * way;
    // A quarter turn to the right seen from above: facing +z, (0, 1), gives +x, (1, 0). The car
    // therefore gets the lane on its own right, whichever way it faces.
    const glm::vec2 right(forward.y, -forward.x);
    const glm::vec2 lane = street->at + right * roads->lane_offset;
    // StreetPoint measures along the street's own direction, so for a car facing against it the
    // two lengths change places.
    const float room_ahead = way > 0 ? street->ahead : street->behind;
    const float room_behind = way > 0 ? street->behind : street->ahead;
    const glm::vec3 half = box_half(car);
    Spot spot;
    spot.rotation = glm::angleAxis(std::atan2(forward.x, forward.y), glm::vec3(0, 1, 0));
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(*game_object().scene()->world());
    const engine::RigidBody* body = car.get_component<engine::RigidBody>();
    // 40 m in 2 m steps is 20 spots each way, so k runs to 40, and the last offset is -40.
    const int tries = 2 * static_cast<int>(kSlideReach / kSlideStep);
    for (int k = 0; k <= tries; ++k) {
        const float along = slide(k);
        // Past an end of the street on one side, the other side may still have room, so the search
        // goes on instead of stopping.
        if (along > room_ahead || -along > room_behind) continue;
        const glm::vec2 at = lane + forward * along;
        // Half the box height above its bottom, so the box spans 0.3 to 2 m over the road; the car
        // itself is set down at another height.
        const glm::vec3 centre(at.x, street->height + kBoxBottom + half.y, at.y);
        if (physics.box_overlaps(centre, half, spot.rotation, body)) continue;
        spot.position = glm::vec3(at.x, street->height + kSetDownHeight, at.y);
        return spot;
    }
    return std::nullopt;
}

float WayBack::facing(const StreetPoint& street, const vehicle::VehicleController& car) {
    const RouteGuide* guide = engine::find_first<RouteGuide>();
    if (const engine::GameObject* goal = guide ? guide->target() : nullptr) {
        // How far the goal lies along the street from the nearest point, negative towards the
        // street's start. Within a metre of zero the sign says too little, and the car's own
        // heading decides.
        const float along =
            glm::dot(RoadNetwork::ground(goal->transform().position()) - street.at, street.along);
        if (std::abs(along) > kTargetBeside) return along > 0 ? 1.0f : -1.0f;
    }
    return glm::dot(RoadNetwork::ground(car.transform().forward()), street.along) >= 0 ? 1.0f
                                                                                       : -1.0f;
}

void WayBack::set_down(vehicle::VehicleController& car, const Spot& spot) {
    engine::Transform& t = car.game_object().transform();
    t.set_position(spot.position);
    t.set_rotation(spot.rotation);
    if (auto* body = car.get_component<engine::RigidBody>()) {
        // Moving the transform does not stop the body; left alone, its old speed and spin would
        // carry the car off the spot.
        body->set_velocity(glm::vec3(0));
        body->set_angular_velocity(glm::vec3(0));
    }
    if (auto* camera = engine::find_first<vehicle::VehicleCamera>()) camera->snap_behind();
}
