/*
 * Runs engine::class_of once for each menu, level-panel and settings component, through a single
 * call that takes no arguments.
 */
#include "game/shell/menu_types.h"

#include "game/shell/LevelsController.h"
#include "game/shell/LevelsController1.h"
#include "game/shell/LevelsController2.h"
#include "game/shell/MenuController.h"
#include "game/shell/SettingChoice.h"
#include "game/shell/StarRow.h"

void register_menu_types() {
    engine::class_of<MenuController>();
    engine::class_of<LevelsController>();
    engine::class_of<LevelsController1>();
    engine::class_of<LevelsController2>();
    engine::class_of<SettingChoice>();
    // Listed here although the complete panel uses it too.
    engine::class_of<StarRow>();
}
