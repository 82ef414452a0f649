#include "packages/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "packages/vehicle/vehicle_control_canvas.h"

namespace vehicle {

namespace {

// From -180 (exclusive) to 180 degrees: the short way round.
float short_way(float degrees) {
    const float turned = std::remainder(degrees, 360.0f);
    return turned == -180.0f ? 180.0f : turned;
}

}  // namespace

void SteeringWheel::describe(engine::TypeInfo<SteeringWheel>& t) {
    t.field("controls", &SteeringWheel::controls);
    t.field("image", &SteeringWheel::image);
    t.field("lock", &SteeringWheel::lock);
    t.field("return_speed", &SteeringWheel::return_speed);
    t.read_only<float>("angle", &SteeringWheel::angle);
    t.read_only<bool>("held", &SteeringWheel::held);
    t.read_only<float>("steering", &SteeringWheel::steering);
}

float SteeringWheel::steering() const {
    return lock > 0 ? std::clamp(angle_ / lock, -1.0f, 1.0f) : 0.0f;
}

void SteeringWheel::awake() {
    if (!image) image = get_component<engine::Image>();
    if (!controls) controls = VehicleControlCanvas::above(game_object());
}

bool SteeringWheel::finger_angle(glm::vec2 point, float* degrees) const {
    const auto* shape = get_component<engine::RectTransform>();
    if (!shape) return false;
    const engine::Rect r = shape->screen_rect();
    const glm::vec2 from_centre = point - glm::vec2{r.x + r.width / 2, r.y + r.height / 2};
    const float radius = std::min(r.width, r.height) / 2;
    if (!std::isfinite(from_centre.x) || !std::isfinite(from_centre.y) ||
        std::hypot(from_centre.x, from_centre.y) <= radius * kDeadCentre)
        return false;
    // Screen y is up: clockwise from the top is atan2(x, y).
    *degrees = std::atan2(from_centre.x, from_centre.y) * 180.0f / std::numbers::pi_v<float>;
    return true;
}

void SteeringWheel::on_pointer_down(glm::vec2 point) {
    held_ = true;
    gripping_ = finger_angle(point, &grip_);
}

void SteeringWheel::on_pointer_drag(glm::vec2 point) {
    if (!held_) return;
    float now = 0;
    if (!finger_angle(point, &now)) return;
    // A finger that came down on the centre takes hold where it first leaves it.
    if (gripping_) turn_to(angle_ + short_way(now - grip_));
    grip_ = now;
    gripping_ = true;
}

void SteeringWheel::on_pointer_up() {
    held_ = false;
    gripping_ = false;
}

void SteeringWheel::update() {
    if (held_ || angle_ == 0) return;
    const float step = std::max(return_speed, 0.0f) * engine::Time::delta_time();
    turn_to(angle_ > 0 ? std::max(angle_ - step, 0.0f) : std::min(angle_ + step, 0.0f));
}

// Hidden (a pause, another scheme), the wheel lets go and stands straight.
void SteeringWheel::on_disable() {
    on_pointer_up();
    turn_to(0);
}

void SteeringWheel::turn_to(float degrees) {
    const float limit = std::max(lock, 0.0f);
    const float before = angle_;
    angle_ = std::clamp(degrees, -limit, limit);
    if (engine::Image* picture = image.get()) picture->set_rotation(-angle_);
    // Only a change is sent, so the keyboard still steers while the wheel rests.
    if (angle_ == before) return;
    if (VehicleControlCanvas* c = controls.get()) c->set_steering_amount(steering());
}

}  // namespace vehicle
