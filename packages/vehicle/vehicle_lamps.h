#pragma once
// The car's lamps show what it does: the brake lights while it brakes, the
// reverse lights while the engine drives it backwards, and the indicators
// blinking on the side its indicator state says (both sides for all). It sits
// on the car's root beside the VehicleController and lights materials of the
// body's renderer, each named by its slot there. Each lamp is given the
// renderer's own copy of its material, so a car's lamps light no other car
// drawn with the same materials; unlit, a lamp shows its material's colour,
// lit the colour set here. A slot of -1 is a lamp the car does not have.

#include <array>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
class Material;
}  // namespace engine

namespace vehicle {

class VehicleLamps : public engine::Behaviour {
    ENGINE_COMPONENT(VehicleLamps, engine::Behaviour)
    static void describe(engine::TypeInfo<VehicleLamps>& t);

    enum Lamp : size_t { kBrake, kReverse, kIndicatorLeft, kIndicatorRight, kLampCount };

    engine::Ref<engine::MeshRenderer> body;
    int32_t brake_slot = -1;
    int32_t reverse_slot = -1;
    int32_t indicator_left_slot = -1;
    int32_t indicator_right_slot = -1;
    engine::Color brake_color{1, 0, 0, 1};
    engine::Color reverse_color{1, 1, 1, 1};
    engine::Color indicator_color{1, 0.6f, 0, 1};

    // Whether the lamp shows lit now (as of this frame's late update).
    bool lit(Lamp lamp) const { return lamp < kLampCount && shown_[lamp]; }
    bool brake_lit() const { return lit(kBrake); }
    bool reverse_lit() const { return lit(kReverse); }
    bool indicator_left_lit() const { return lit(kIndicatorLeft); }
    bool indicator_right_lit() const { return lit(kIndicatorRight); }

    void start() override;
    void late_update() override;
    void on_disable() override;

  private:
    struct Fitting {
        engine::Material* material = nullptr;  // the renderer's own copy; null when none
        engine::Color unlit;
    };

    int32_t slot_of(Lamp lamp) const;
    const engine::Color& lit_color(Lamp lamp) const;
    void fit();
    // Which lamps the car's state asks for now; all dark without a controller.
    std::array<bool, kLampCount> wanted() const;
    void show(Lamp lamp, bool on);

    std::array<Fitting, kLampCount> fittings_{};
    std::array<bool, kLampCount> shown_{};
    bool fitted_ = false;
};

}  // namespace vehicle
