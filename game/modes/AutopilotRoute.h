#pragma once
// The autopilot's way through a level: the zones the guide arrow points at,
// in its order (each checkpoint still up, then the parking zone), as targets.
// A checkpoint is reached with the car's centre in its gate; the parking zone
// with the car square to the bay (either way round) and standing in it.
// It sits beside the vehicle package's Autopilot, which it feeds.

#include <optional>

#include "engine/core/behaviour.h"
#include "game/modes/ParkingBay.h"
#include "packages/vehicle/autopilot.h"

namespace engine {
class GameObject;
}

class AutopilotRoute : public engine::Behaviour {
    ENGINE_COMPONENT(AutopilotRoute, engine::Behaviour)

  public:
    static constexpr float kCheckpointKmh = 30;
    static constexpr float kParkKmh = 12;
    // Metres kept free round the car on the way into a bay: a tight bay
    // leaves little more.
    static constexpr float kParkMargin = 0.06f;
    // Degrees off the bay's line that still count as square to it.
    static constexpr float kSquareDegrees = 10;
    // Metres over the bay's lines the car may stand at the goal: half what
    // the bay lets a car stand over them, for the car's last roll.
    static constexpr float kParkWithin = ParkingBay::kTolerance / 2;

    void awake() override;

    // The next target of the level being played, or nothing.
    static std::optional<vehicle::Autopilot::Target> next_target(const vehicle::CarShape& car);
};
