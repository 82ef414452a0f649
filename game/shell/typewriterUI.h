#pragma once
// Makes a text label type itself out, one character every typeSpeed seconds
// of game time, from an empty label each time its object becomes active. The
// text typed is the label's designed text, taken once when this is created.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

class typewriterUI : public engine::Behaviour {
    ENGINE_COMPONENT(typewriterUI, engine::Behaviour)

    static constexpr float kTypeSpeed = 0.05f;

    static void describe(engine::TypeInfo<typewriterUI>& t);

    void awake() override;
    void on_enable() override;

    engine::Routine TypeText();

    engine::Ref<engine::Text> uiText;
    float typeSpeed = kTypeSpeed;

  private:
    std::string fullText;
    engine::RoutineHandle typing_;
};
