#pragma once
// The wheel-camera buttons of the gameplay scenes. Their views were never
// made: the operations answer the buttons and change nothing on screen.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

class CameraCtrl : public engine::Behaviour {
    ENGINE_COMPONENT(CameraCtrl, engine::Behaviour)
    static void describe(engine::TypeInfo<CameraCtrl>& t);

  public:
    static constexpr double kWheelCamDelay = 0.5;

    engine::Ref<engine::GameObject> cm;

    void MainCam() {}
    void WheelCam();
    void WheelCamActivate() {}

  private:
    void ActivateMovement() {}
};
