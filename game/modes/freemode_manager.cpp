/*
 * Starts the mode without levels: its table has no stored keys and a single map, and the start
 * sequence runs the shared steps of the base class, with the engine limits that this table asks
 * for.
 */
#include "game/modes/freemode_manager.h"

#include "engine/core/game_object.h"

void freemode_manager::describe(engine::TypeInfo<freemode_manager>& t) {
    t.field("ui_buttons", &freemode_manager::ui_buttons);
    t.op("changepositions", &freemode_manager::changepositions);
    // The inherited method's pointer has the base class's type; the cast makes it a pointer to a
    // member of this class.
    t.op("chnage_rcc_control",
         static_cast<void (freemode_manager::*)()>(&freemode_manager::chnage_rcc_control));
}

const ModeTable& freemode_manager::table() const {
    static constexpr ModeTable kTable{
        .scene = "Free",
        .current_key = nullptr,
        .unlock_key = nullptr,
        .level_count = 1,
        .foreign_rules = {"parking_Collision", "Driving_school_collision", "car_drivig_colision"},
        .sets_engine_limits = true,
        .near_camera_on_place = true,
        .top_banner_first = false,
    };
    return kTable;
}

// The driving controls stay as the scene has them.
void freemode_manager::start() {
    keep_awake();
    // Comes before changepositions, which tests Levelindex.
    read_level();
    changepositions();
    remove_foreign_rules();
    if (engine::GameObject* car = current_car()) car->set_active(true);
    set_engine_limits();
    show_own_camera_button();
    ask_driving_banners();
}

void freemode_manager::changepositions() {
    // With a level count of 1, index 0 is the one in range, as place_car requires; for another
    // index the car stays where it is.
    if (Levelindex == 0) place_car();
}
