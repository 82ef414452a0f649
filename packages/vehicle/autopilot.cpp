#include "packages/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "packages/vehicle/drive_leg.h"
#include "packages/vehicle/obstacle_field.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

// The obstacles are read over the car and the goal with this much round them.
constexpr float kFieldMargin = 60;
constexpr float kFieldCell = 0.25f;
// The root of a car stands about this far above the road, when no road is
// found under it.
constexpr float kRootAboveRoad = 0.3f;
// Steps ahead of the nearest that the car steers for.
constexpr size_t kLookSteps = 4;
constexpr float kStoppedKmh = 0.5f;
// Past the end of the way, the car creeps this fast towards a point this far
// beyond it until the goal holds.
constexpr float kCreepKmh = 3;
constexpr float kCreepBeyond = 2;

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
    return shape;
}

bool Autopilot::plan(VehicleController& car, const Target& target) {
    const GroundPose start = pose_of(car);
    const glm::vec2 low = glm::min(start.at, target.goal.aim) - kFieldMargin;
    const glm::vec2 high = glm::max(start.at, target.goal.aim) + kFieldMargin;
    const ObstacleField field(ObstacleField::from_world(engine::World::current(), low, high,
                                                        ground_under(car), kFieldCell,
                                                        target.keep_out));
    planned_car_ = &car;
    CarShape shape = shape_of(car);
    shape.margin = target.margin;
    RoutePlanner planner(field, shape);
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
    dbg_field_ = std::make_shared<ObstacleField>(field);
    dbg_shape_ = shape;
    for (size_t i = 0; i < path_.size(); ++i)
        std::fprintf(stderr, "DBG plan %zu %.2f %.2f %.3f %d over %.3f room %.2f\n", i, path_[i].pose.at.x, path_[i].pose.at.y, path_[i].pose.heading, path_[i].direction, planner.overreach(path_[i].pose), field.clearance(path_[i].pose.at));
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

size_t Autopilot::nearest_step(const GroundPose& pose) const {
    const size_t end = stretch_end(at_);
    size_t best = at_;
    float best_distance = glm::length(path_[at_].pose.at - pose.at);
    for (size_t i = at_ + 1; i <= end; ++i) {
        const float d = glm::length(path_[i].pose.at - pose.at);
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

void Autopilot::follow(VehicleController& car, const Target& target) {
    if (path_.size() < 2) {
        car.release_inputs();
        car.set_brake(1);
        return;
    }
    const GroundPose pose = pose_of(car);
    at_ = nearest_step(pose);
    if (dbg_field_ && (dbg_frame_++ % 6 == 0)) {
        RoutePlanner pl(*dbg_field_, dbg_shape_);
        CarShape bare = dbg_shape_; bare.margin = 0; bare.open_margin = 0;
        RoutePlanner pb(*dbg_field_, bare);
        const glm::vec2 d = pose.at - path_[at_].pose.at;
        const float lat = glm::dot(d, path_[at_].pose.right());
        std::fprintf(stderr, "DBG car %.2f %.2f %.3f at %zu lat %.3f dh %.3f v %.2f steer %.2f over0 %.3f\n", pose.at.x, pose.at.y, pose.heading, at_, lat, std::remainder(pose.heading - path_[at_].pose.heading, 6.2831853f), car.forward_speed(), car.steer(), pb.overreach(pose));
    }
    if (glm::length(path_[at_].pose.at - pose.at) > kOffPath) {
        failed_ = !plan(car, target);
        return;
    }
    const size_t end = stretch_end(at_);
    if (at_ >= end) {
        // The end of the way: stand there once the goal holds, else creep on
        // along the last step's line until it does.
        if (target.goal.reached(pose)) {
            car.release_inputs();
            car.set_brake(1);
            return;
        }
        const PlanStep& last = path_.back();
        DriveLeg leg;
        leg.from = path_[path_.size() - 2].pose.at;
        leg.point = last.pose.at + last.pose.forward() * (kCreepBeyond * float(last.direction));
        leg.kmh = kCreepKmh * float(last.direction);
        leg.steer_and_pedal(car);
        return;
    }
    const int direction = path_[at_ + 1].direction;
    // Where the way changes direction the car stops before it goes back.
    if (float(direction) * car.forward_speed() < -kStoppedKmh) {
        car.release_inputs();
        car.set_brake(1);
        return;
    }
    const float left = float(end - at_) * RoutePlanner::kStep;
    const float cruise = direction > 0 ? target.kmh : kReverseKmh;
    const float kmh = std::min(cruise, (direction > 0 ? 5.0f : 2.5f) + left * 1.5f);
    DriveLeg leg;
    leg.from = path_[at_].pose.at;
    leg.point = path_[std::min(at_ + kLookSteps, end)].pose.at;
    leg.kmh = kmh * float(direction);
    leg.steer_and_pedal(car);
}

}  // namespace vehicle
