#pragma once
// What the player's hands are doing this frame: keys, the pointer (mouse or
// a finger) and game controllers. The window fills it from its events before
// each frame; the UI (button presses) and the desktop front-end (driving)
// read it. Pure state: no window library here, so tests and the console can
// feed it too.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

enum class Key : uint8_t {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Q,
    E,
    C,
    Escape,
    Return,
    F11,
    F2,
    P,
    R,
    Count
};
inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

enum class PadButton : uint8_t {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    Count
};
inline constexpr size_t kPadButtonCount = static_cast<size_t>(PadButton::Count);

// The pointer's button went down or came up, and where (window pixels, origin
// top-left). A frame keeps every change in order, so a press and its release
// inside one frame still make a tap.
struct PointerEvent {
    glm::vec2 position{0, 0};
    bool down = false;
};

struct ControllerState {
    int32_t id = -1;          // the window's instance id of the device
    float left_x = 0;         // -1 (left) to 1 (right)
    float left_y = 0;         // -1 (up) to 1 (down)
    float left_trigger = 0;   // 0 to 1
    float right_trigger = 0;  // 0 to 1
    std::bitset<kPadButtonCount> buttons;
    // The device's accelerometer, where it has one: m/s² with gravity, on
    // SDL's axes (x to the right, y up out of the face, z towards the
    // player), so a controller at rest reads about (0, 9.8, 0).
    bool has_accelerometer = false;
    glm::vec3 acceleration{0, 0, 0};
};

class Input {
  public:
    static Input& current();

    // Called once before the frame's events: what was held becomes "before",
    // and the last frame's pointer changes are forgotten.
    void begin_frame();

    void set_key(Key key, bool down) { keys_.set(static_cast<size_t>(key), down); }
    bool key_down(Key key) const { return keys_.test(static_cast<size_t>(key)); }
    // Went down since the last frame.
    bool key_pressed(Key key) const {
        return key_down(key) && !keys_before_.test(static_cast<size_t>(key));
    }

    // The pointer in window pixels, origin top-left (mouse, or the first finger).
    void set_pointer(glm::vec2 position) { pointer_ = position; }
    // A change of the button is queued at the pointer's position.
    void set_pointer_down(bool down);
    glm::vec2 pointer() const { return pointer_; }
    bool pointer_down() const { return pointer_down_; }
    // This frame's changes of the button, in the order they came.
    const std::vector<PointerEvent>& pointer_events() const { return pointer_events_; }

    // Connected controllers, in the order they came.
    std::vector<ControllerState>& controllers() { return controllers_; }
    const std::vector<ControllerState>& controllers() const { return controllers_; }
    ControllerState* controller(int32_t id);

    // How far the device is tilted sideways like a steering wheel, in
    // degrees, positive with its right side down. Whatever senses the tilt
    // feeds it: on the desktop the first controller's accelerometer or a
    // mouse drag over the 3D view; a phone or browser build feeds its own
    // motion sensor (the device orientation) here. It holds until fed again.
    void set_tilt(float degrees) { tilt_ = degrees; }
    float tilt() const { return tilt_; }

    void clear();

  private:
    std::bitset<kKeyCount> keys_;
    std::bitset<kKeyCount> keys_before_;
    glm::vec2 pointer_{-1, -1};
    bool pointer_down_ = false;
    std::vector<PointerEvent> pointer_events_;
    std::vector<ControllerState> controllers_;
    float tilt_ = 0;
};

}  // namespace engine
