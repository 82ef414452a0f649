/*
 * The first three types follow the scene order: tosplash loads "Splash", splah_to_loading loads
 * "Loading" and manager_loading opens "MainMenu". The loading screen, tofremode and the two reward
 * listeners come after them.
 */
#include "game/shell/startup_types.h"

#include "game/shell/DayRewardListener.h"
#include "game/shell/Loading.h"
#include "game/shell/TimerRewardListener.h"
#include "game/shell/manager_loading.h"
#include "game/shell/splah_to_loading.h"
#include "game/shell/tofremode.h"
#include "game/shell/tosplash.h"

void register_startup_types() {
    engine::class_of<tosplash>();
    engine::class_of<splah_to_loading>();
    engine::class_of<manager_loading>();
    engine::class_of<Loading>();
    engine::class_of<tofremode>();
    engine::class_of<TimerRewardListener>();
    engine::class_of<DayRewardListener>();
}
