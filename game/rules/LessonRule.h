#pragma once
// What each lesson of the driving school teaches, by its level index: the
// rule in the words the HUD shows, and the speed limit the lesson holds the
// car to (0 where it sets none).

#include <cstdint>

struct LessonRule {
    const char* rule;
    float limit_kmh;
};

// The lesson's rule; nullptr for an index that names no lesson.
const LessonRule* lesson_rule(int32_t lesson);
