#pragma once
// A traffic light's timed cycle: red for `red_seconds`, then green for
// `green_seconds`, over and over in game time, from red each time its
// object comes on. Each phase shows its own objects (the lamp on the pole,
// the light's picture on the screen) and hides the other phase's, so
// exactly one of the two is shown while the light runs.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class TrafficLightCycle : public engine::Behaviour {
    ENGINE_COMPONENT(TrafficLightCycle, engine::Behaviour)
    static void describe(engine::TypeInfo<TrafficLightCycle>& t);

  public:
    static constexpr float kDefaultSeconds = 8;

    std::vector<engine::Ref<engine::GameObject>> red;
    std::vector<engine::Ref<engine::GameObject>> green;
    float red_seconds = kDefaultSeconds;
    float green_seconds = kDefaultSeconds;

    void on_enable() override;

  private:
    engine::Routine cycle();
    void show(bool red_phase);
    // A phase's length; one that is not a positive number is reported once
    // and taken as the default, so the light never flickers every frame.
    double phase_seconds(float seconds, const char* name);

    bool reported_ = false;
};
