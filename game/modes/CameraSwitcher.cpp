/*
 * Shows one of five views per press, then steps indd round: at 4 it shows cam5 and returns to 0.
 */
#include "game/modes/CameraSwitcher.h"

#include "engine/core/game_object.h"

void CameraSwitcher::describe(engine::TypeInfo<CameraSwitcher>& t) {
    t.field("cam1", &CameraSwitcher::cam1);
    t.field("cam2", &CameraSwitcher::cam2);
    t.field("cam3", &CameraSwitcher::cam3);
    t.field("cam4", &CameraSwitcher::cam4);
    t.field("cam5", &CameraSwitcher::cam5);
    t.field("indd", &CameraSwitcher::indd);
    t.op("cam_car1", &CameraSwitcher::cam_car1);
}

void CameraSwitcher::cam_car1() {
    // With indd at 5 no view would match below, and the loop would hide all five.
    if (indd < 0 || indd >= kViews) return;
    const engine::Ref<engine::GameObject>* views[kViews] = {&cam1, &cam2, &cam3, &cam4, &cam5};
    for (int32_t view = 0; view < kViews; ++view) engine::set_active(*views[view], view == indd);
    indd = (indd + 1) % kViews;
}
