#pragma once
// Two distance presets of the driving camera, for the view buttons.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class cameraas : public engine::Behaviour {
    ENGINE_COMPONENT(cameraas, engine::Behaviour)
    static void describe(engine::TypeInfo<cameraas>& t);

  public:
    // The near view is also where the mode managers put the camera when they
    // place the car, and where the level tools start the scenes' driving
    // camera (tools/levelrig.py; a test holds the shipped scenes to it).
    static constexpr float kNearDistance = 7;
    static constexpr float kNearHeight = 1.2f;
    static constexpr float kFarDistance = 12;
    static constexpr float kFarHeight = 3;

    engine::Ref<engine::GameObject> rcccam;

    // The near view, as the driving school and free roam start.
    void Gare();
    void revrr();

  private:
    void set_view(float distance, float height);
};
