#pragma once
// The way back to the roads. At each physics step it watches the player's
// car and offers its button while the car has been stuck (standing with the
// throttle held), on its side or roof, or off the roads and pavements, for a
// few seconds each. Recover (the button, or R at the desktop) sets the car
// down on the nearest lane, upright and still, facing the way to the level's
// next zone (the guide's target; where there is none, the way the car was
// heading), at the first spot along the lane that is clear of everything,
// zones included, so the car neither hits anything nor enters a zone there.
// A car frozen in its bay, or one the driver has no hold of, is never in
// trouble.

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}
namespace vehicle {
class VehicleController;
}
class RoadNetwork;
struct StreetPoint;

class WayBack : public engine::Behaviour {
    ENGINE_COMPONENT(WayBack, engine::Behaviour)
    static void describe(engine::TypeInfo<WayBack>& t);

  public:
    // How long each trouble lasts before the way back is offered.
    static constexpr float kTroubleSeconds = 3;
    // Standing, km/h: with the throttle held, the car is stuck...
    static constexpr float kStandingKmh = 2;
    // ...until it moves faster than this again.
    static constexpr float kMovingKmh = 5;
    static constexpr float kThrottleHeld = 0.1f;
    // The height of the car's up vector below which it lies on its side or roof.
    static constexpr float kUpright = 0.5f;
    // The car is set down this far over the road, as at the starting points.
    static constexpr float kSetDownHeight = 0.45f;
    // The spot's test box: from over the kerbs to over the tallest roof, a
    // little wider and longer than the car.
    static constexpr float kBoxBottom = 0.3f;
    static constexpr float kBoxTop = 2.0f;
    static constexpr float kBoxMargin = 0.3f;
    // Spots are tried along the lane this far apart, ahead and back in
    // turn, up to this far from the nearest.
    static constexpr float kSlideStep = 2;
    static constexpr float kSlideReach = 40;

    engine::Ref<RoadNetwork> roads;
    // The HUD button that offers the way back, shown only while it is offered.
    engine::Ref<engine::GameObject> button;

    void awake() override;
    void fixed_update() override;

    void Recover();

    bool offered() const;

  private:
    struct Spot {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };

    // Keeps the time of each trouble of this step.
    void watch(const vehicle::VehicleController& car, float dt);
    void forget_trouble();
    void show(bool on);
    std::optional<Spot> find_spot(const vehicle::VehicleController& car) const;
    // 1 to face along the street's direction, -1 against it.
    static float facing(const StreetPoint& street, const vehicle::VehicleController& car);
    void set_down(vehicle::VehicleController& car, const Spot& spot);

    float stuck_seconds = 0;
    float flipped_seconds = 0;
    float off_road_seconds = 0;
};
