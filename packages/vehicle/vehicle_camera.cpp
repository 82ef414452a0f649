/*
 * Keeps one heading, yaw_, and rebuilds the camera's whole pose from it in each late update that
 * finds an active player car. A change of car or a fresh enable raises snap_, and the next follow
 * takes the car's heading outright instead of easing towards it, then lowers the flag. The setters
 * keep the old value and log an error when given one that follow could not use.
 */
#include "packages/vehicle/vehicle_camera.h"

#include <cmath>
#include <sstream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

constexpr float kPi = 3.14159265f;

// The shorter way round from one heading to another, -pi to pi.
float turn_between(float from, float to) {
    // fmod keeps the sign of its first argument and stays under a full turn, so one correction is
    // enough even though yaw_ is never wrapped. From 3.0 to -3.0 gives -6.0, then about 0.28: the
    // short way over pi.
    float d = std::fmod(to - from, 2.0f * kPi);
    if (d > kPi) d -= 2.0f * kPi;
    if (d < -kPi) d += 2.0f * kPi;
    return d;
}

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
    if (std::isfinite(per_second) && per_second >= 0)
        follow_rate_ = per_second;
    else
        refuse(*this, "follow_rate", per_second, follow_rate_);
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
        // The eased share stays below 1 for any frame time, so the camera cannot swing past the
        // heading: at rate 4, a 0.25 s frame closes about 63% of the gap.
        if (snap_ || follow_rate_ <= 0)
            yaw_ = heading;
        else
            yaw_ += turn_between(yaw_, heading) * (1.0f - std::exp(-follow_rate_ * dt));
    }
    snap_ = false;
    const glm::vec3 behind(-std::sin(yaw_), 0.0f, -std::cos(yaw_));
    const glm::vec3 position = target + glm::vec3(0, height_, 0) + behind * distance_;
    transform().set_position(position);
    const glm::vec3 look = target + glm::vec3(0, kLookAbove, 0) - position;
    // With distance 0 and height equal to kLookAbove the camera sits on the point it looks at;
    // normalizing that zero vector would give NaN, so the last rotation stays.
    if (glm::length(look) > 1e-4f)
        transform().set_rotation(glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0)));
}

}  // namespace vehicle
