/*
 * Polls the manager for the running lesson each frame, but repaints the HUD board and passes the
 * limit to the dashboard only when the lesson differs from the one last drawn.
 */
#include "game/rules/LessonBoard.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/modes/Driving_School_Manager.h"
#include "game/rules/LessonRule.h"
#include "packages/vehicle/vehicle_dashboard.h"

void LessonBoard::describe(engine::TypeInfo<LessonBoard>& t) {
    t.field("rule", &LessonBoard::rule);
    t.field("limit_sign", &LessonBoard::limit_sign);
    t.field("limit_text", &LessonBoard::limit_text);
    t.field("dashboard", &LessonBoard::dashboard);
}

void LessonBoard::update() {
    const Driving_School_Manager* manager = Driving_School_Manager::instance();
    const int32_t lesson = manager && manager->level_in_range() ? manager->Levelindex : kNoLesson;
    // shown_ starts at -2, one below kNoLesson, so the first look draws even without a lesson and
    // empties the labels.
    if (lesson != shown_) show(lesson);
}

void LessonBoard::show(int32_t lesson) {
    shown_ = lesson;
    const LessonRule* taught = lesson_rule(lesson);
    // Without a lesson, lesson_rule gives null and the limit is 0, which hides the sign and
    // empties its text.
    const float limit = taught ? taught->limit_kmh : 0.0f;
    if (engine::Text* text = rule.get()) text->set_text(taught ? taught->rule : "");
    engine::set_active(limit_sign, limit > 0);
    if (engine::Text* text = limit_text.get())
        text->set_text(limit > 0 ? std::to_string(std::lround(limit)) : "");
    if (vehicle::VehicleDashboard* d = dashboard.get()) d->limit_kmh = limit;
}
