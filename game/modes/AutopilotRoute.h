#pragma once
// The autopilot's way through a level: the zones the guide arrow points at,
// in its order (each checkpoint still up, then the parking zone), as targets.
// A checkpoint is reached with the car's centre in its gate; the parking zone
// with the car's whole footprint in the bay (the zone's target marker),
// square to it either way round and centred in it, as far as the zone lets.
// It sits beside the vehicle package's Autopilot, which it feeds.

#include <optional>

#include "engine/core/behaviour.h"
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
    static constexpr float kSquareDegrees = 3;
    // Metres off the bay's chosen middle, either way, that count as there.
    static constexpr float kParkedWithin = 0.1f;
    // Metres from the bay's middle within which the way lines the car up.
    static constexpr float kLineUpReach = 6;
    // Metres the car's footprint reaches into the zone, where the bay's
    // middle is out of the zone's reach.
    static constexpr float kIntoZone = 0.2f;
    // The zone's child that shows the player the whole bay.
    static constexpr const char* kBayMarker = "Target";

    void awake() override;

    // The next target of the level being played, or nothing.
    static std::optional<vehicle::Autopilot::Target> next_target(const vehicle::CarShape& car);
};
