#pragma once
// The driving school's board on the HUD: the rule the current lesson judges
// and, where the lesson sets one, its speed limit on a round sign; it hands
// the limit to the dashboard too, whose speed then turns red when the car is
// at it or over. Outside the five lessons it shows nothing.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace vehicle {
class VehicleDashboard;
}

class LessonBoard : public engine::Behaviour {
    ENGINE_COMPONENT(LessonBoard, engine::Behaviour)
    static void describe(engine::TypeInfo<LessonBoard>& t);

  public:
    // Each one unset is left out.
    engine::Ref<engine::Text> rule;
    engine::Ref<engine::GameObject> limit_sign;
    engine::Ref<engine::Text> limit_text;
    engine::Ref<vehicle::VehicleDashboard> dashboard;

    // The manager reads its lesson when the scene starts, so the board
    // looks each frame and redraws when it changes.
    void update() override;

  private:
    void show(int32_t lesson);

    static constexpr int32_t kNoLesson = -1;
    int32_t shown_ = kNoLesson - 1;
};
