/*
 * Calls class_of for each rule component and the lesson board, which makes them known by name; a
 * new component needs its own line.
 */
#include "game/rules/rules_types.h"

#include "game/rules/Driving_school_collision.h"
#include "game/rules/LessonBoard.h"
#include "game/rules/car_drivig_colision.h"
#include "game/rules/parking_Collision.h"

void register_rules_types() {
    engine::class_of<car_drivig_colision>();
    engine::class_of<Driving_school_collision>();
    engine::class_of<parking_Collision>();
    engine::class_of<LessonBoard>();
}
