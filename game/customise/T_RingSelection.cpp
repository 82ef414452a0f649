/*
 * Switches the rim design through a T_Rings found in the scene. The lookup runs on each call and
 * leaves its result in rings, null included.
 */
#include "game/customise/T_RingSelection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/customise/T_Rings.h"
#include "game/customise/T_Shop.h"

void T_RingSelection::describe(engine::TypeInfo<T_RingSelection>& t) {
    t.field("rings", &T_RingSelection::rings);
    t.field("tShop", &T_RingSelection::tShop);
    t.op("SelectRing", &T_RingSelection::SelectRing);
    t.op("UpdateLocks", &T_RingSelection::UpdateLocks);
}

void T_RingSelection::SelectRing(int32_t id) {
    T_Rings* found = find_rings();
    if (!found) return;
    // SetRing touches only the design it is given, so the rest must be hidden first or old and new
    // rims would show together. With an id outside 0 to 13 no design is left showing.
    found->BackBtn();
    found->SetRing(id, true);
}

void T_RingSelection::UpdateLocks() {
    find_rings();
}

T_Rings* T_RingSelection::find_rings() {
    rings = engine::find_first<T_Rings>();
    if (!rings)
        engine::Log::error("T_RingSelection on " + game_object().path() +
                           ": there is no T_Rings in the scene");
    return rings.get();
}
