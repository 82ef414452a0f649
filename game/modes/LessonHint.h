#pragma once
// What a hint zone of a driving lesson tells the driver coming up to the
// rule it heralds ("Indicate left before the turn"); the school's rule
// component shows it as the car drives in.

#include <string>

#include "engine/core/component.h"

class LessonHint : public engine::Component {
    ENGINE_COMPONENT(LessonHint, engine::Component)
    static void describe(engine::TypeInfo<LessonHint>& t);

  public:
    std::string text;
};
