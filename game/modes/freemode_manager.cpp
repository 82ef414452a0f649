/*
 * Gives the shared mode manager what differs in free roam: its controls object and a table of
 * settings. The base class takes both through virtual calls.
 */
#include "game/modes/freemode_manager.h"

#include "engine/core/game_object.h"

void freemode_manager::describe(engine::TypeInfo<freemode_manager>& t) {
    t.field("ui_buttons", &freemode_manager::ui_buttons);
    // The cast selects the inherited method's form without arguments, as a member of this class.
    t.op("chnage_rcc_control",
         static_cast<void (freemode_manager::*)()>(&freemode_manager::chnage_rcc_control));
}

const ModeTable& freemode_manager::table() const {
    // Static, so the returned reference outlives the call.
    static constexpr ModeTable kTable{
        .facts = GameModes::Free,
        .foreign_rules = {"parking_Collision", "Driving_school_collision", "car_drivig_colision"},
        .starts_controls = false,
        .sets_engine_limits = true,
        .near_camera_on_place = true,
        .top_banner_first = false,
    };
    return kTable;
}
