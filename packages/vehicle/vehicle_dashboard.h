#pragma once
// The driver's dashboard on the HUD: the active player car's speed in whole
// km/h, its gear (see vehicle_gear.h) and two indicator arrows, each of which
// blinks while the indicator points its way (both with the hazard lights)
// and stays dim otherwise. With no player car on the road (a cut-scene) it
// reads 0 and N. While the speed is at limit_kmh or over (a limit more than
// 0: a lesson sets the one it teaches), it shows in over_limit_colour.
// The blinking runs on game time, so a paused game holds it.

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
    static constexpr float kBlinkSeconds = 0.4f;

    // Each one unset is left out.
    engine::Ref<engine::Text> speed;
    engine::Ref<engine::Text> gear;
    engine::Ref<engine::Image> left_arrow;
    engine::Ref<engine::Image> right_arrow;

    // An arrow is lit this long, then dark as long; 0 or less keeps it lit.
    float blink_seconds = kBlinkSeconds;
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
    // Whether the blink is in its lit half now, for an indicator on since blink_from_.
    bool blink_lit() const;

    int32_t shown_kmh_ = -1;
    const char* shown_gear_ = nullptr;
    int32_t indicator_ = 0;
    double blink_from_ = 0;
};

}  // namespace vehicle
