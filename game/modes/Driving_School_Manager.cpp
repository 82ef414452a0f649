#include "game/modes/Driving_School_Manager.h"

#include <string>

#include "engine/core/game_object.h"

void Driving_School_Manager::describe(engine::TypeInfo<Driving_School_Manager>& t) {
    t.static_field("_instance", &Driving_School_Manager::_instance);
    t.field("arrows_cp", &Driving_School_Manager::arrows_cp);
    t.field("rulefollow", &Driving_School_Manager::rulefollow);
    t.field("rulenotfollow", &Driving_School_Manager::rulenotfollow);
    t.field("ui_buttons", &Driving_School_Manager::ui_buttons);
    t.field("cutscenes", &Driving_School_Manager::cutscenes);
    t.field("speedlimit", &Driving_School_Manager::speedlimit);
    t.field("redlightimg", &Driving_School_Manager::redlightimg);
    t.field("greenlightimg", &Driving_School_Manager::greenlightimg);
    t.field("trafficlight_lvl2", &Driving_School_Manager::trafficlight_lvl2);
    t.op("gameworkfunctions", static_cast<void (Driving_School_Manager::*)()>(
                                  &Driving_School_Manager::gameworkfunctions));
    t.op("offcutscenes", &Driving_School_Manager::offcutscenes);
    // The cycle of every manager, under the name the school's scene binds.
    t.op("ChangeControl", static_cast<void (Driving_School_Manager::*)()>(
                              &Driving_School_Manager::chnage_rcc_control));
}

const ModeTable& Driving_School_Manager::table() const {
    static constexpr ModeTable kTable{
        .facts = GameModes::School,
        .foreign_rules = {"parking_Collision", "car_drivig_colision", nullptr},
        .starts_controls = true,
        .sets_engine_limits = true,
        .near_camera_on_place = true,
        .top_banner_first = true,
        .controls_hidden_at_start = true,
    };
    return kTable;
}

engine::GameObject* Driving_School_Manager::lesson_entry(
    const std::vector<engine::Ref<engine::GameObject>>& list, const char* name) {
    engine::GameObject* object = entry(list, Levelindex);
    if (!object)
        report(std::string("there is no entry ") + std::to_string(Levelindex) + " in " + name +
               "; that step is skipped");
    return object;
}

void Driving_School_Manager::gameworkfunctions() {
    if (!level_in_range()) return;
    if (engine::GameObject* car = current_car()) car->set_active(false);
    engine::set_active(ui_buttons, false);
    if (engine::GameObject* scene = lesson_entry(cutscenes, "cutscenes")) scene->set_active(true);
    schedule("offcutscenes", kCutSceneSeconds[static_cast<size_t>(Levelindex)]);
}

void Driving_School_Manager::offcutscenes() {
    if (!level_in_range()) return;
    if (Levelindex == kTrafficLightLesson) engine::set_active(trafficlight_lvl2, true);
    if (engine::GameObject* scene = lesson_entry(cutscenes, "cutscenes")) scene->set_active(false);
    engine::set_active(blackpanel, true);
    if (engine::GameObject* car = current_car()) car->set_active(true);
    engine::set_active(ui_buttons, true);
    if (engine::GameObject* arrows = lesson_entry(arrows_cp, "arrows_cp")) arrows->set_active(true);
}
