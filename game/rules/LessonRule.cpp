/*
 * Holds the rule text and speed limit of each lesson in a constant table, and hands out pointers
 * into it by level index.
 */
#include "game/rules/LessonRule.h"

#include <array>

#include "game/modes/Driving_School_Manager.h"
#include "game/rules/Driving_school_collision.h"

namespace {

// In the order of Driving_School_Manager::Lesson.
constexpr std::array<LessonRule, 5> kLessons{{
    {"INDICATE BEFORE EVERY TURN", 0},
    {"STOP AT A RED LIGHT, GO ON GREEN", 0},
    {"NEVER CROSS THE DOUBLE LINE", 0},
    {"KEEP UNDER THE SPEED LIMIT", Driving_school_collision::kLimitKmh},
    {"STOP FULLY AT THE STOP SIGN", 0},
}};

static_assert(kLessons.size() == Driving_School_Manager::kCutSceneSeconds.size(),
              "one rule for each lesson");

}  // namespace

const LessonRule* lesson_rule(int32_t lesson) {
    // Indices 0 to 4 pass; -1 or 5 gives nullptr. The table is static, so callers never free the
    // result.
    if (lesson < 0 || static_cast<size_t>(lesson) >= kLessons.size()) return nullptr;
    return &kLessons[static_cast<size_t>(lesson)];
}
