#pragma once
// The driver's dashboard on the HUD: the active player car's speed in whole
// km/h, its gear (see vehicle_gear.h) and two indicator arrows, each of which
// blinks while the indicator points its way (both with the hazard lights)
// and stays dim otherwise. With no player car on the road (a cut-scene) it
// reads 0 and N. While the speed is at limit_kmh or over (a limit more than
// 0: a lesson sets the one it teaches), it shows in over_limit_colour.
// The arrows take the car's own blink (VehicleController::indicator_lit), so
// they go with its lamps, and a paused game holds them.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "packages/vehicle/vehicle_gear.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vehicle {

class VehicleController;

class VehicleDashboard : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleDashboard, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleDashboard>& t);

  public:
    // Each one unset is left out.
    engine::Ref<engine::Text> speed;
    engine::Ref<engine::Text> gear;
    engine::Ref<engine::Image> left_arrow;
    engine::Ref<engine::Image> right_arrow;

    float limit_kmh = 0;
    engine::Color speed_colour{1, 1, 1, 1};
    engine::Color over_limit_colour{1, 0.3f, 0.25f, 1};
    engine::Color lit_colour{0.3f, 1, 0.4f, 1};
    engine::Color unlit_colour{1, 1, 1, 0.25f};

    void update() override;

  private:
    void show_speed(const VehicleController* car);
    void show_gear(const VehicleController* car);
    void show_arrows(const VehicleController* car);

    int32_t shown_kmh_ = -1;
    const char* shown_gear_ = nullptr;
};

}  // namespace vehicle
