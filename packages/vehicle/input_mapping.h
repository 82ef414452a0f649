#pragma once
// Keyboard driving: which keys drive, and how the keys held turn into the
// car's inputs. The window reads its keyboard into a KeyState each frame and
// hands this frame's and the last frame's to InputMapping::read, then the
// result to apply_driver_input for the active player vehicle.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vehicle {

class VehicleController;

enum class Key : uint8_t { Up, Down, Left, Right, W, A, S, D, Space, Q, E };
inline constexpr size_t kKeyCount = 11;

// Which keys are down.
class KeyState {
  public:
    KeyState& press(Key key);
    KeyState& release(Key key);
    bool down(Key key) const { return keys_.test(static_cast<size_t>(key)); }

  private:
    std::bitset<kKeyCount> keys_;
};

// What the keys ask of the car this frame.
struct DriverInput {
    float throttle = 0;  // -1 to 1
    float steer = 0;     // -1 (left) to 1 (right)
    bool handbrake = false;
    // The indicator stalk was pushed this frame.
    bool indicator_left = false;
    bool indicator_right = false;

    bool operator==(const DriverInput&) const = default;
};

struct InputMapping {
    std::vector<Key> accelerate{Key::Up, Key::W};
    std::vector<Key> reverse{Key::Down, Key::S};
    std::vector<Key> steer_left{Key::Left, Key::A};
    std::vector<Key> steer_right{Key::Right, Key::D};
    std::vector<Key> handbrake{Key::Space};
    std::vector<Key> indicator_left{Key::Q};
    std::vector<Key> indicator_right{Key::E};

    // Opposite keys held together cancel out; an indicator key counts on the
    // frame it goes down, so holding it does not flick the stalk every frame.
    DriverInput read(const KeyState& now, const KeyState& before) const;
};

void apply_driver_input(VehicleController& car, const DriverInput& input);

}  // namespace vehicle
