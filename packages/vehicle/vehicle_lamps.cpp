/*
 * Turns the controller's state into colours on the body's materials. fit() resolves each slot into
 * a material and remembers its colour; after that, each late update takes one flag per lamp from
 * wanted() and hands it to show(), which sets the colour and records the flag that lit() reports.
 * Disabling sends every lamp through show() as off.
 */
#include "packages/vehicle/vehicle_lamps.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

void VehicleLamps::describe(engine::TypeInfo<VehicleLamps>& t) {
    t.field("body", &VehicleLamps::body);
    t.field("brake_slot", &VehicleLamps::brake_slot);
    t.field("reverse_slot", &VehicleLamps::reverse_slot);
    t.field("indicator_left_slot", &VehicleLamps::indicator_left_slot);
    t.field("indicator_right_slot", &VehicleLamps::indicator_right_slot);
    t.field("brake_color", &VehicleLamps::brake_color);
    t.field("reverse_color", &VehicleLamps::reverse_color);
    t.field("indicator_color", &VehicleLamps::indicator_color);
    t.read_only<bool>("brake_lit", &VehicleLamps::brake_lit);
    t.read_only<bool>("reverse_lit", &VehicleLamps::reverse_lit);
    t.read_only<bool>("indicator_left_lit", &VehicleLamps::indicator_left_lit);
    t.read_only<bool>("indicator_right_lit", &VehicleLamps::indicator_right_lit);
}

int32_t VehicleLamps::slot_of(Lamp lamp) const {
    switch (lamp) {
        case kBrake:
            return brake_slot;
        case kReverse:
            return reverse_slot;
        case kIndicatorLeft:
            return indicator_left_slot;
        default:
            return indicator_right_slot;
    }
}

const engine::Color& VehicleLamps::lit_color(Lamp lamp) const {
    switch (lamp) {
        case kBrake:
            return brake_color;
        case kReverse:
            return reverse_color;
        // Both indicators share one colour.
        default:
            return indicator_color;
    }
}

void VehicleLamps::start() {
    fit();
}

void VehicleLamps::fit() {
    // Set before the body is checked, so a missing body is warned about once here and not again on
    // every late update.
    fitted_ = true;
    if (!body) {
        engine::Log::warning("VehicleLamps on " + game_object().path() +
                             " has no body renderer; its lamps stay dark");
        return;
    }
    for (size_t i = 0; i < kLampCount; ++i) {
        const int32_t slot = slot_of(static_cast<Lamp>(i));
        // Skipped before the cast below, which would turn -1 into a huge index. The fitting keeps
        // its null material, which show() passes over.
        if (slot < 0) continue;
        engine::Material* own = body->material(static_cast<size_t>(slot));
        if (!own) continue;
        // The material's present colour is stored as the unlit one, so it has to be read before
        // show() first lights the lamp.
        fittings_[i] = Fitting{own, own->color()};
    }
}

std::array<bool, VehicleLamps::kLampCount> VehicleLamps::wanted() const {
    std::array<bool, kLampCount> on{};
    const auto* car = get_component<VehicleController>();
    if (!car) return on;
    on[kBrake] = car->braking();
    on[kReverse] = car->reversing();
    on[kIndicatorLeft] = car->indicator_lit(VehicleController::kIndicatorLeft);
    on[kIndicatorRight] = car->indicator_lit(VehicleController::kIndicatorRight);
    return on;
}

void VehicleLamps::late_update() {
    if (!fitted_) fit();
    const std::array<bool, kLampCount> on = wanted();
    for (size_t i = 0; i < kLampCount; ++i) show(static_cast<Lamp>(i), on[i]);
}

void VehicleLamps::on_disable() {
    // Puts the stored unlit colours back, since no late update will do so while disabled. Before
    // fitting, the materials are null and only the flags are cleared.
    for (size_t i = 0; i < kLampCount; ++i) show(static_cast<Lamp>(i), false);
}

void VehicleLamps::show(Lamp lamp, bool on) {
    // The flag follows what was asked for, whether or not the lamp has a material.
    shown_[lamp] = on;
    Fitting& f = fittings_[lamp];
    if (f.material) f.material->set_color(on ? lit_color(lamp) : f.unlit);
}

}  // namespace vehicle
