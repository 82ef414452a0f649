#include "app/desktop_tilt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/ui_pointer.h"

namespace cargame {

namespace {

// Below this the accelerometer has not said where down is yet.
constexpr float kSomeGravity = 1;

}  // namespace

float DesktopTilt::roll_of(glm::vec3 acceleration) {
    if (!std::isfinite(acceleration.x) || !std::isfinite(acceleration.y) ||
        std::hypot(acceleration.x, acceleration.y) < kSomeGravity)
        return 0;
    // Right side down, "up" swings towards the controller's left (-x).
    return std::atan2(-acceleration.x, acceleration.y) * 180.0f / std::numbers::pi_v<float>;
}

float DesktopTilt::drag_tilt(const engine::Input& input, const engine::World& world,
                             glm::vec2 screen, bool pointer_free) {
    for (const engine::PointerEvent& e : input.pointer_events()) {
        if (!e.down) {
            dragging_ = false;
            continue;
        }
        // The pointer's window pixels have their origin top-left, the UI's bottom-left.
        const glm::vec2 on_screen{e.position.x, screen.y - e.position.y};
        dragging_ = pointer_free && !engine::UiPointer::object_at(world, on_screen);
        drag_from_x_ = e.position.x;
    }
    if (!input.pointer_down() || !pointer_free) dragging_ = false;
    if (!dragging_ || screen.x <= 0) return 0;
    const float tilt = (input.pointer().x - drag_from_x_) / screen.x * kDegreesPerScreenWidth;
    return std::clamp(tilt, -kMostTilt, kMostTilt);
}

void DesktopTilt::update(engine::Input& input, const engine::World& world, glm::vec2 screen,
                         bool pointer_free) {
    const float dragged = drag_tilt(input, world, screen, pointer_free);
    const std::vector<engine::ControllerState>& pads = input.controllers();
    if (!pads.empty() && pads.front().has_accelerometer)
        input.set_tilt(roll_of(pads.front().acceleration));
    else
        input.set_tilt(dragged);
}

}  // namespace cargame
