#pragma once
// The device's tilt at the desktop, fed into engine::Input for the tilt
// scheme: the first game controller's accelerometer where it has one (the
// controller held like a steering wheel), else a sideways mouse drag over
// the 3D view, pressed where nothing of the UI takes the pointer: a quarter
// of the screen's width either way is 30 degrees, and the lift levels the
// "device" again. Without either, the tilt is level.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/input.h"

namespace engine {
class World;
}

namespace cargame {

class DesktopTilt {
  public:
    static constexpr float kDegreesPerScreenWidth = 120;
    static constexpr float kMostTilt = 90;

    // Once a frame after the pointer: `screen` is the drawable size in
    // pixels, `pointer_free` false while an ad took this frame's pointer.
    void update(engine::Input& input, const engine::World& world, glm::vec2 screen,
                bool pointer_free);

    // The sideways tilt of a controller reading `acceleration` (m/s² on
    // SDL's axes, gravity included), in degrees, right side down positive;
    // 0 while it reads no gravity to go by.
    static float roll_of(glm::vec3 acceleration);

    bool dragging() const { return dragging_; }

  private:
    // The mouse's tilt: a drag starts on a press over the 3D view and ends with the lift.
    float drag_tilt(const engine::Input& input, const engine::World& world, glm::vec2 screen,
                    bool pointer_free);

    bool dragging_ = false;
    float drag_from_x_ = 0;
};

}  // namespace cargame
