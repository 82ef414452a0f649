#pragma once
// A parking zone that the car enters only once it is parked. The zone's box
// is the bay, and its trigger is armed only while the player's car stands in
// it: every corner of the car's body within the bay's lines, with a small
// tolerance, whichever way round the car stands. A car that touches the bay
// from the next one, stands half in or noses in over an island has not
// entered the zone; once it stands in the bay, the trigger comes on round it
// and the physics reports the entry to the car's rule component, which parks
// it as on entering any parking zone. It sits on the zone, beside its box.

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
}

class ParkingBay : public engine::Behaviour {
    ENGINE_COMPONENT(ParkingBay, engine::Behaviour)

  public:
    // Metres a car may stand over the bay's lines.
    static constexpr float kTolerance = 0.25f;

    // Every solid box of the car stands within the bay of this zone.
    static bool holds(const engine::GameObject& zone, const engine::GameObject& car);

    void on_enable() override;
    void fixed_update() override;

  private:
    // The zone's trigger on while the player's car stands in the bay, off otherwise.
    void arm();
};
