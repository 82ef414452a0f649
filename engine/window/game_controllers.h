#pragma once
// The game controllers SDL knows: opened as they are plugged in, closed as
// they go, with their left stick, triggers, buttons and (where the device
// has one) accelerometer written into engine::Input under SDL's instance id
// of the device.

#include <cstdint>
#include <utility>
#include <vector>

struct _SDL_GameController;
union SDL_Event;

namespace engine {

class Input;

class GameControllers {
  public:
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Applies a controller event; false when the event is not a controller's.
    bool handle(const SDL_Event& event, Input& input);

  private:
    void add(int device_index, Input& input);
    void remove(int32_t id, Input& input);

    std::vector<std::pair<int32_t, _SDL_GameController*>> open_;
};

}  // namespace engine
