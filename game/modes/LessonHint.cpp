/*
 * Registers the hint's wording as the field "text" with the engine.
 */
#include "game/modes/LessonHint.h"

void LessonHint::describe(engine::TypeInfo<LessonHint>& t) {
    t.field("text", &LessonHint::text);
}
