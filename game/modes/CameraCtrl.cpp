/*
 * Registers the camera operations by name; WheelCam merely schedules the empty WheelCamActivate by
 * that name, half a second later.
 */
#include "game/modes/CameraCtrl.h"

void CameraCtrl::describe(engine::TypeInfo<CameraCtrl>& t) {
    t.field("cm", &CameraCtrl::cm);
    t.op("MainCam", &CameraCtrl::MainCam);
    t.op("WheelCam", &CameraCtrl::WheelCam);
    t.op("WheelCamActivate", &CameraCtrl::WheelCamActivate);
    t.op("ActivateMovement", &CameraCtrl::ActivateMovement);
}

void CameraCtrl::WheelCam() {
    schedule("WheelCamActivate", kWheelCamDelay);
}
