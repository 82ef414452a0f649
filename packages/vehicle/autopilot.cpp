#include "packages/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "packages/vehicle/drive_leg.h"
#include "packages/vehicle/obstacle_field.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/way_pursuit.h"

namespace vehicle {

namespace {

// The obstacles are read over the car and the goal with this much round them.
constexpr float kFieldMargin = 60;
constexpr float kFieldCell = 0.25f;
// The root of a car stands about this far above the road, when no road is
// found under it.
constexpr float kRootAboveRoad = 0.3f;
constexpr float kStoppedKmh = 0.5f;
// The speed the car comes to the end of its way at, forwards and backwards.
constexpr float kEndKmh = 5;
constexpr float kReverseEndKmh = 2.5f;
// Metres short of a stretch's end that count as there.
constexpr float kStretchEndWithin = 0.08f;
// The wheels this far (a share of the lock) from the steering asked for are
// still turning.
constexpr float kSteerLag = 0.15f;
// Standing this far (metres, radians) from the pose the way planned for the
// end of a stretch, the car plans a new way from there.
constexpr float kStandOff = 0.1f;
constexpr float kStandTurned = 0.04f;
// Past the end of the way, the car creeps this fast towards a point this far
// beyond it until the goal holds.
constexpr float kCreepKmh = 3;
constexpr float kCreepBeyond = 2;
// Standing this long (seconds) while driven, the car is stuck.
constexpr float kStuckSeconds = 1.5f;
// Wheels closer together along the car than this are not taken for its axles.
constexpr float kLeastWheelBase = 0.5f;

// The height of the road under the car: what a ray down from its roof meets.
float ground_under(const VehicleController& car) {
    const glm::vec3 p = car.transform().position();
    auto* body = car.get_component<engine::RigidBody>();
    const auto hit = engine::PhysicsWorld::of(engine::World::current())
                         .raycast(p + glm::vec3(0, 3, 0), p - glm::vec3(0, 3, 0), body);
    return hit ? hit->point.y : p.y - kRootAboveRoad;
}

}  // namespace

void Autopilot::describe(engine::TypeInfo<Autopilot>& t) {
    t.read_only<std::string>("status", &Autopilot::status);
}

GroundPose Autopilot::pose_of(const VehicleController& car) {
    const glm::vec3 f = car.transform().forward();
    return {DriveLeg::ground_position(car), std::atan2(f.x, f.z)};
}

void Autopilot::update() {
    VehicleController* car = VehicleController::active_player();
    if (!car || !route_) return;
    // A car held where it stands (parked, or failed) is driven no more.
    if (const auto* body = car->get_component<engine::RigidBody>(); body && body->frozen()) {
        status_ = "held";
        return;
    }
    const std::optional<Target> target = route_(pose_of(*car));
    if (!target) {
        car->release_inputs();
        car->set_brake(1);
        status_ = "done";
        return;
    }
    drive(*car, *target);
}

void Autopilot::on_disable() {
    if (VehicleController* car = VehicleController::active_player()) car->release_inputs();
}

void Autopilot::drive(VehicleController& car, const Target& target) {
    if (target.name != target_ || planned_car_.get() != &car) {
        target_ = target.name;
        along_ = 0;
        failed_ = !plan(car, target);
    }
    if (failed_) {
        car.release_inputs();
        car.set_brake(1);
        return;
    }
    follow(car, target);
}

CarShape Autopilot::shape_of(const VehicleController& car) {
    CarShape shape;
    if (const auto* box = car.game_object().get_component_in_children<engine::BoxCollider>()) {
        shape.width = box->size().x;
        shape.length = box->size().z;
    }
    shape.max_steer = car.max_steer_angle() * std::numbers::pi_v<float> / 180;
    shape.wheel_base = DriveLeg::kWheelBase;
    shape.rear_axle = DriveLeg::kWheelBase / 2;
    // The axles where the car's wheels are, when it has all four.
    const glm::vec3 root = car.transform().position();
    const glm::vec3 forward = car.transform().forward();
    const auto along = [&](const engine::Ref<engine::GameObject>& wheel) {
        return glm::dot(wheel.get()->transform().position() - root, forward);
    };
    if (car.wheel_front_left.get() && car.wheel_front_right.get() && car.wheel_rear_left.get() &&
        car.wheel_rear_right.get()) {
        const float front = (along(car.wheel_front_left) + along(car.wheel_front_right)) / 2;
        const float rear = (along(car.wheel_rear_left) + along(car.wheel_rear_right)) / 2;
        if (front - rear > kLeastWheelBase) {
            shape.wheel_base = front - rear;
            shape.rear_axle = -rear;
        }
    }
    return shape;
}

bool Autopilot::plan(VehicleController& car, const Target& target) {
    const GroundPose start = pose_of(car);
    const glm::vec2 low = glm::min(start.at, target.goal.aim) - kFieldMargin;
    const glm::vec2 high = glm::max(start.at, target.goal.aim) + kFieldMargin;
    const ObstacleField field(ObstacleField::from_world(
        engine::World::current(), low, high, ground_under(car), kFieldCell, target.keep_out));
    planned_car_ = &car;
    stood_ = 0;
    shape_ = shape_of(car);
    shape_.margin = target.margin;
    RoutePlanner planner(field, shape_);
    std::optional<std::vector<PlanStep>> way =
        planner.plan(start, target.goal, target.allow_reverse);
    if (!way) {
        path_.clear();
        status_ = "no way found to " + target.name;
        engine::Log::warning("autopilot: no way found to " + target.name);
        return false;
    }
    path_ = std::move(*way);
    at_ = 0;
    status_ = "driving to " + target.name;
    return true;
}

// The last step of the stretch that starts at `from` and is driven in one
// direction (a step's direction is the one the car moves in to reach it).
size_t Autopilot::stretch_end(size_t from) const {
    if (from + 1 >= path_.size()) return from;
    const int direction = path_[from + 1].direction;
    size_t end = from + 1;
    while (end + 1 < path_.size() && path_[end + 1].direction == direction) ++end;
    return end;
}

void Autopilot::follow(VehicleController& car, const Target& target) {
    if (path_.size() < 2) {
        car.release_inputs();
        car.set_brake(1);
        return;
    }
    const GroundPose pose = pose_of(car);
    const size_t end = stretch_end(at_);
    if (end + 1 >= path_.size() && target.goal.arrived(pose)) {
        car.release_inputs();
        car.set_brake(1);
        return;
    }
    if (at_ >= end) {
        // A car that has rolled on past where it was to settle tries again
        // from there.
        if (overran(pose, target.goal)) {
            failed_ = !plan(car, target);
            along_ = 0;
            return;
        }
        creep(car);
        return;
    }
    const WayPursuit way(path_, at_, end, shape_);
    const WayPursuit::Place place = way.place(pose, along_);
    along_ = place.along;
    if (place.off > kOffPath) {
        failed_ = !plan(car, target);
        along_ = 0;
        return;
    }
    const float kmh = car.forward_speed();
    const float direction = float(way.direction());
    // At the end of the stretch the car stops, then drives the next one;
    // where the way changes direction it stops before it goes back.
    if (way.length() - place.along <= kStretchEndWithin || direction * kmh < -kStoppedKmh) {
        car.set_throttle(0);
        car.set_brake(1);
        if (std::abs(kmh) < kStoppedKmh && way.length() - place.along <= kStretchEndWithin)
            next_stretch(car, target, end);
        return;
    }
    const float lock = car.steer_lock(kmh);
    const float steer = std::clamp(
        way.wheel_angle(pose, place, kmh) * 180 / std::numbers::pi_v<float> / lock, -1.0f, 1.0f);
    car.set_steer(steer);
    // Where a stretch starts on another arc the car waits, standing, for its
    // wheels to turn to it.
    if (std::abs(kmh) < kStoppedKmh && std::abs(car.steer_angle() / lock - steer) > kSteerLag) {
        car.set_throttle(0);
        car.set_brake(1);
        return;
    }
    // A car that stands still although it is driven is held by something
    // it did not plan for: it plans again from where it stands.
    stood_ = std::abs(kmh) < kStoppedKmh ? stood_ + engine::Time::delta_time() : 0;
    if (stood_ > kStuckSeconds) {
        stood_ = 0;
        failed_ = !plan(car, target);
        along_ = 0;
        return;
    }
    const float cruise = direction > 0 ? target.kmh : kReverseKmh;
    // The car stops where the way changes direction; at the way's end the
    // goal holds, and the next target's way goes on from there.
    const bool stops = end + 1 < path_.size() || target.goal.settle;
    const float end_kmh = stops ? 0 : (direction > 0 ? kEndKmh : kReverseEndKmh);
    DriveLeg::hold_speed(car, way.speed(place, cruise, end_kmh) * direction);
}

// Standing at the end of a stretch: on to the next one from there, or, when
// the car stands off the way's pose (a short stretch leaves it little room
// to settle), a new way from where it stands.
void Autopilot::next_stretch(VehicleController& car, const Target& target, size_t end) {
    const GroundPose pose = pose_of(car);
    const GroundPose& planned = path_[end].pose;
    along_ = 0;
    const float turned =
        std::abs(std::remainder(pose.heading - planned.heading, 2 * std::numbers::pi_v<float>));
    if (glm::length(pose.at - planned.at) > kStandOff || turned > kStandTurned) {
        failed_ = !plan(car, target);
        return;
    }
    at_ = end;
}

bool Autopilot::overran(const GroundPose& pose, const PlanGoal& goal) const {
    if (!goal.settle) return false;
    const PlanStep& last = path_.back();
    const glm::vec2 travel = last.pose.forward() * float(last.direction);
    return glm::dot(pose.at - goal.settle->at, travel) > goal.settle->along;
}

// Past the end of the way: creep on along the last step's line until the
// goal holds.
void Autopilot::creep(VehicleController& car) const {
    const PlanStep& last = path_.back();
    DriveLeg leg;
    leg.from = path_[path_.size() - 2].pose.at;
    leg.point = last.pose.at + last.pose.forward() * (kCreepBeyond * float(last.direction));
    leg.kmh = kCreepKmh * float(last.direction);
    leg.steer_and_pedal(car);
}

}  // namespace vehicle
