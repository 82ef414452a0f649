/*
 * Polls the active player car on each update and pushes its state into the UI. One car pointer,
 * which may be null, goes through all three show methods, and each puts a resting value in place
 * of a null car. Texts are rewritten only when they differ from the last value shown, while
 * colours are set on every update.
 */
#include "packages/vehicle/vehicle_dashboard.h"

#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "packages/vehicle/vehicle_controller.h"

namespace vehicle {

void VehicleDashboard::describe(engine::TypeInfo<VehicleDashboard>& t) {
    t.field("speed", &VehicleDashboard::speed);
    t.field("gear", &VehicleDashboard::gear);
    t.field("left_arrow", &VehicleDashboard::left_arrow);
    t.field("right_arrow", &VehicleDashboard::right_arrow);
    t.field("limit_kmh", &VehicleDashboard::limit_kmh);
    t.field("speed_colour", &VehicleDashboard::speed_colour);
    t.field("over_limit_colour", &VehicleDashboard::over_limit_colour);
    t.field("lit_colour", &VehicleDashboard::lit_colour);
    t.field("unlit_colour", &VehicleDashboard::unlit_colour);
}

void VehicleDashboard::update() {
    const VehicleController* car = VehicleController::active_player();
    show_speed(car);
    show_gear(car);
    show_arrows(car);
}

// The text changes only with the whole number it shows.
void VehicleDashboard::show_speed(const VehicleController* car) {
    engine::Text* text = speed.get();
    if (!text) return;
    const float kmh = car ? car->speed() : 0.0f;
    const auto whole = static_cast<int32_t>(std::lround(kmh));
    // shown_kmh_ starts at -1, so a standing car's first 0 still counts as a change and is
    // written.
    if (whole != shown_kmh_) {
        shown_kmh_ = whole;
        text->set_text(std::to_string(whole));
    }
    // Compares the unrounded speed: with a limit of 50, 49.6 km/h reads 50 but keeps the normal
    // colour.
    const bool over = limit_kmh > 0 && kmh >= limit_kmh;
    text->set_color(over ? over_limit_colour : speed_colour);
}

void VehicleDashboard::show_gear(const VehicleController* car) {
    engine::Text* text = gear.get();
    if (!text) return;
    const char* letter = gear_letter(car ? gear_of(*car) : Gear::Neutral);
    // Comparing pointers is enough because gear_letter() returns string literals, one return
    // statement per letter; the initial null makes the first letter count as new.
    if (letter == shown_gear_) return;
    shown_gear_ = letter;
    text->set_text(letter);
}

// The car's own blink, so the arrows go with its lamps.
void VehicleDashboard::show_arrows(const VehicleController* car) {
    const auto light = [this, car](engine::Image* arrow, int32_t side) {
        if (arrow) arrow->set_color(car && car->indicator_lit(side) ? lit_colour : unlit_colour);
    };
    light(left_arrow.get(), VehicleController::kIndicatorLeft);
    light(right_arrow.get(), VehicleController::kIndicatorRight);
}

}  // namespace vehicle
