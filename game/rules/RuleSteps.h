#pragma once
// The checkpoint and parking-zone steps every mode's rule component runs on
// the player's car (the city's, the driving school's, the parking mode's),
// against its mode's manager.

#include "game/modes/ZoneTags.h"

namespace engine {
class Behaviour;
class Collider;
class GameObject;
}  // namespace engine

class LevelManager;

namespace rule_steps {

inline constexpr const char* kCheckpointTag = zone_tags::kCheckpoint;
inline constexpr const char* kParkTag = zone_tags::kPark;
inline constexpr double kCheckpointEffectSeconds = 1;
inline constexpr double kCompleteDelay = 6;

// A checkpoint acts once: its collider off, the checkpoint sound, the car's
// effect (its first child) on, `ppoff` of the rule in a second, the zone gone.
void checkpoint(engine::Behaviour& rule, LevelManager& manager, engine::Collider& zone);
// `ppoff`: the current car's effect off again.
void checkpoint_effect_off(LevelManager& manager);
// How a parking zone shows that the car is in: its first child (a success
// marker) shown, or, in the parking challenges, its first child (the target
// marker) hidden and the next two (success markers) shown.
enum class ParkMarkers { ShowFirst, TargetForSuccess };

// The parking zone ends the level: the finishing camera, the music stopped,
// the zone's markers, the car frozen where it is, the zone's success sound,
// the manager's CompleteGame in 6 seconds. Only as the level's first ending.
void park(LevelManager& manager, engine::Collider& zone, ParkMarkers markers);

// The background music of the scene's sound controller stopped.
void stop_music();
// The current car's body frozen in every position and rotation.
void freeze_car(LevelManager& manager);

}  // namespace rule_steps
