/*
 * Each late update takes the active player's car, eases a heading towards the car's own, and sets
 * the camera on a line from a point above the car to a place behind it, cut short where rays meet
 * something solid. The heading (yaw_) and the length along the line (reach_) carry over between
 * frames. Enabling, a change of car and snap_behind raise snap_, which makes follow take new
 * values outright once and then clears.
 */
#include "packages/vehicle/vehicle_camera.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

constexpr float kPi = 3.14159265f;

// The shorter way round from one heading to another, -pi to pi.
float turn_between(float from, float to) {
    // fmod keeps the sign and leaves d within one whole turn either way, so a single correction is
    // enough: from 3 to -3 gives -6, which becomes about 0.28.
    float d = std::fmod(to - from, 2.0f * kPi);
    if (d > kPi) d -= 2.0f * kPi;
    if (d < -kPi) d += 2.0f * kPi;
    return d;
}

// Short of a wall by this much along the line, so the camera is in front of it.
constexpr float kWallGap = 0.2f;

void refuse(const VehicleCamera& camera, const char* what, float value, float kept) {
    std::ostringstream text;
    text << "VehicleCamera on " << camera.name() << ": " << what << " " << value
         << " is not usable; it stays " << kept;
    engine::Log::error(text.str());
}

}  // namespace

void VehicleCamera::describe(engine::TypeInfo<VehicleCamera>& t) {
    t.property<float>("distance", &VehicleCamera::distance, &VehicleCamera::set_distance);
    t.property<float>("height", &VehicleCamera::height, &VehicleCamera::set_height);
    t.property<float>("follow_rate", &VehicleCamera::follow_rate, &VehicleCamera::set_follow_rate);
    t.property<float>("return_rate", &VehicleCamera::return_rate, &VehicleCamera::set_return_rate);
}

void VehicleCamera::set_distance(float metres) {
    if (std::isfinite(metres) && metres >= 0)
        distance_ = metres;
    else
        refuse(*this, "distance", metres, distance_);
}

void VehicleCamera::set_height(float metres) {
    if (std::isfinite(metres))
        height_ = metres;
    else
        refuse(*this, "height", metres, height_);
}

void VehicleCamera::set_follow_rate(float per_second) {
    // A NaN let in here would reach yaw_, which builds on its own last value and would stay NaN
    // until the next snap.
    if (std::isfinite(per_second) && per_second >= 0)
        follow_rate_ = per_second;
    else
        refuse(*this, "follow_rate", per_second, follow_rate_);
}

void VehicleCamera::set_return_rate(float per_second) {
    if (std::isfinite(per_second) && per_second >= 0)
        return_rate_ = per_second;
    else
        refuse(*this, "return_rate", per_second, return_rate_);
}

void VehicleCamera::on_enable() {
    snap_ = true;
}

void VehicleCamera::late_update() {
    VehicleController* car = VehicleController::active_player();
    if (!car) return;
    if (car != target_.get()) {
        target_ = car;
        snap_ = true;
    }
    follow(*car, game_object().scene()->world()->time_state().delta_time);
}

void VehicleCamera::follow(const VehicleController& car, float dt) {
    const glm::vec3 target = car.transform().position();
    const glm::vec3 ahead = car.transform().forward();
    // A car pointing straight up or down keeps the camera's last heading.
    if (ahead.x * ahead.x + ahead.z * ahead.z > 1e-6f) {
        const float heading = std::atan2(ahead.x, ahead.z);
        // The exponential share makes the swing independent of frame rate: at rate 4, one step of
        // 0.1 s closes about 33% of a fixed gap, and so do two steps of 0.05 s.
        if (snap_ || follow_rate_ <= 0)
            yaw_ = heading;
        else
            yaw_ += turn_between(yaw_, heading) * (1.0f - std::exp(-follow_rate_ * dt));
    }
    const glm::vec3 behind(-std::sin(yaw_), 0.0f, -std::cos(yaw_));
    const glm::vec3 look = target + glm::vec3(0, kLookAbove, 0);
    const glm::vec3 wanted = target + glm::vec3(0, height_, 0) + behind * distance_;
    const float clear = clear_reach(car, look, wanted);
    // In at once, out again smoothly, so a lamp post passing behind the car
    // does not shake the view.
    if (snap_ || clear < reach_ || return_rate_ <= 0)
        reach_ = clear;
    else
        reach_ += (clear - reach_) * (1.0f - std::exp(-return_rate_ * dt));
    snap_ = false;
    const glm::vec3 line = wanted - look;
    const float full = glm::length(line);
    // With distance 0 and height equal to kLookAbove the line has no length and so no direction:
    // the camera takes the place, keeps its rotation, and the divisions below are skipped.
    if (full <= 1e-4f) {
        transform().set_position(wanted);
        return;
    }
    transform().set_position(look + line * (reach_ / full));
    transform().set_rotation(glm::quatLookAtLH(-line / full, glm::vec3(0, 1, 0)));
}

float VehicleCamera::clear_reach(const VehicleController& car, const glm::vec3& look,
                                 const glm::vec3& wanted) const {
    const glm::vec3 line = wanted - look;
    const float full = glm::length(line);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::find(*game_object().scene()->world());
    if (!physics || full < 1e-4f) return full;
    const glm::vec3 along = line / full;
    // With the camera straight above or below the looked-at point, this cross product vanishes and
    // cannot be normalized, so the x axis stands in.
    glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), along);
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : glm::vec3(1, 0, 0);
    const glm::vec3 up = glm::cross(along, side);
    const glm::vec3 offsets[] = {glm::vec3(0), side * kClearance, -side * kClearance,
                                 up * kClearance, -up * kClearance};
    const engine::RigidBody* body = car.get_component<engine::RigidBody>();
    // The shortest of the five rays decides: a hit at 3 m on one of them leaves 2.8 m for the
    // whole bundle.
    float clear = full;
    for (const glm::vec3& offset : offsets)
        if (auto hit = physics->raycast(look + offset, wanted + offset, body))
            clear = std::min(clear, hit->distance - kWallGap);
    // A hit nearer than kWallGap would give a negative length and put the camera beyond the
    // looked-at point.
    return std::max(clear, 0.0f);
}

}  // namespace vehicle
