/*
 * Calls class_of for four components and ignores what it returns; a component joining this group
 * gets its line here.
 */
#include "game/shell/showroom_types.h"

#include "game/shell/ABC.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/abc2.h"
#include "game/shell/logos_loader.h"

void register_showroom_types() {
    engine::class_of<PlayerSelectionController>();
    engine::class_of<ABC>();
    engine::class_of<logos_loader>();
    engine::class_of<abc2>();
}
