#include "packages/vehicle/drive_leg.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

namespace {

// The way the car goes on the ground: its forward direction, or its backward
// one when reversing.
glm::vec2 heading(const VehicleController& car, float direction) {
    const glm::vec3 f = car.transform().forward();
    return glm::normalize(glm::vec2(f.x, f.z)) * direction;
}

// The point that follows the line: forwards the car's centre; reversing the
// rear axle, which moves straight along the backward heading, so it runs on
// the arc the steering makes where the centre slews sideways off it.
glm::vec2 pursuit_point(const VehicleController& car, float direction) {
    if (direction > 0) return DriveLeg::ground_position(car);
    return DriveLeg::ground_position(car) + heading(car, direction) * (DriveLeg::kWheelBase / 2);
}

// Metres ahead the car steers for, more the faster it goes so it does not
// weave. Forwards at least 6, which takes a chain of waypoints round its
// corners closest; reversing, as into a bay, at least 4, which settles the
// car onto the line within the bay's length.
float look_ahead_distance(float kmh, float direction) {
    const float least = direction > 0 ? 6.0f : 4.0f;
    return std::max(least, kmh / 3.6f * 0.9f);
}

}  // namespace

float DriveLeg::arrival() const {
    return std::clamp(std::abs(kmh) * 0.2f, 1.5f, 3.0f);
}

glm::vec2 DriveLeg::ground_position(const VehicleController& car) {
    const glm::vec3 p = car.transform().position();
    return {p.x, p.z};
}

void DriveLeg::steer_and_pedal(VehicleController& car) const {
    const float steer = steer_for(car);
    car.set_steer(steer);
    pedals_for(car, steer);
}

bool DriveLeg::arrived(const VehicleController& car) const {
    const glm::vec2 way = point - ground_position(car);
    const float distance = glm::length(way);
    if (distance <= arrival()) return true;
    return distance < kPassedWithin && glm::dot(heading(car, direction()), way) < 0;
}

// The point the car steers for: a little way ahead of it along the line, so
// it settles onto that line instead of cutting across it; the point itself
// once that is near.
glm::vec2 DriveLeg::look_ahead(const VehicleController& car) const {
    const glm::vec2 line = point - from;
    const float length = glm::length(line);
    const float ahead = look_ahead_distance(std::abs(car.forward_speed()), direction());
    if (length < 0.01f) return point;
    const glm::vec2 dir = line / length;
    const float s = std::clamp(glm::dot(pursuit_point(car, direction()) - from, dir), 0.0f, length);
    if (s + ahead >= length) return point;
    return from + dir * (s + ahead);
}

// Steering towards the look-ahead point: the wheels' angle that makes the
// arc through it (pure pursuit), as a share of the car's lock. Rolling
// backwards, steering right swings the rear to the car's right, which is the
// left of its backward heading: the same arc takes the opposite steer.
float DriveLeg::steer_for(const VehicleController& car) const {
    const float d = direction();
    const glm::vec2 h = heading(car, d);
    const glm::vec2 way = look_ahead(car) - pursuit_point(car, d);
    const float distance = std::max(glm::length(way), 0.01f);
    // Left-handed, seen from above: right of the heading is a positive cross.
    const float side = (h.y * way.x - h.x * way.y) / distance;
    const float along = glm::dot(h, way) / distance;
    const float bearing = std::atan2(side, along);
    const float wheel_angle = std::atan(2 * kWheelBase * std::sin(bearing) / distance);
    const float lock = std::max(car.max_steer_angle(), 1.0f) * std::numbers::pi_v<float> / 180;
    return std::clamp(d * wheel_angle / lock, -1.0f, 1.0f);
}

// The leg's speed, slower in a sharp turn, so the car keeps its lane round a
// corner. A speed past what the car can do that way is taken as its top
// speed, so the turns still slow it.
void DriveLeg::pedals_for(VehicleController& car, float steer) const {
    const float d = direction();
    const float top = d > 0 ? car.max_speed() : VehicleController::kMaxReverseSpeed;
    hold_speed(car, d * std::min(std::abs(kmh), top) * (1.0f - 0.5f * std::abs(steer)));
}

void DriveLeg::hold_speed(VehicleController& car, float kmh) {
    const float d = kmh < 0 ? -1.0f : 1.0f;
    const float top = d > 0 ? car.max_speed() : VehicleController::kMaxReverseSpeed;
    const float error = std::min(std::abs(kmh), top) - d * car.forward_speed();
    car.set_throttle(d * std::clamp(error * 0.15f, 0.0f, 1.0f));
    car.set_brake(std::clamp(-error * 0.08f, 0.0f, 1.0f));
}

}  // namespace vehicle
