/*
 * Registers the city manager's instance, buttons and bindable operations, and supplies the mode
 * table that the shared LevelManager code reads to start, pay and reload its levels.
 */
#include "game/modes/Car_driving.h"

void Car_driving::describe(engine::TypeInfo<Car_driving>& t) {
    t.static_field("_instance", &Car_driving::_instance);
    t.field("ui_buttons", &Car_driving::ui_buttons);
    t.op("gameworkfunctions",
         static_cast<void (Car_driving::*)()>(&Car_driving::gameworkfunctions));
    // The cycle of every manager, under the name the city scene binds.
    t.op("chnage_rcc_control",
         static_cast<void (Car_driving::*)()>(&Car_driving::chnage_rcc_control));
}

// The table has static storage, so the reference stays valid after the call returns.
const ModeTable& Car_driving::table() const {
    static constexpr ModeTable kTable{
        .facts = GameModes::City,
        .foreign_rules = {"Driving_school_collision", "parking_Collision", nullptr},
        .starts_controls = true,
        .sets_engine_limits = true,
        .near_camera_on_place = false,
        .top_banner_first = false,
    };
    return kTable;
}
