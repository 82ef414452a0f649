/*
 * Hands a colour index on to a T_Color found in the scene. SelectColor looks the component up anew
 * on every call, so a reference held from before is replaced, and with none found it logs an error
 * and no colour changes.
 */
#include "game/customise/T_ColorSelection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/customise/FirstInstance.h"
#include "game/customise/T_Color.h"
#include "game/customise/T_Shop.h"

void T_ColorSelection::describe(engine::TypeInfo<T_ColorSelection>& t) {
    t.field("t_color", &T_ColorSelection::t_color);
    t.field("myId", &T_ColorSelection::myId);
    t.field("tShop", &T_ColorSelection::tShop);
    t.static_field("instance", &T_ColorSelection::instance);
    t.op("SelectColor", &T_ColorSelection::SelectColor);
}

void T_ColorSelection::awake() {
    claim_first_instance(instance, this);
}

void T_ColorSelection::SelectColor(int32_t id) {
    // Stored before the lookup, so myId holds the last requested index even when no T_Color is
    // found.
    myId = id;
    t_color = engine::find_first<T_Color>();
    if (!t_color) {
        engine::Log::error("T_ColorSelection on " + game_object().path() +
                           ": there is no T_Color in the scene");
        return;
    }
    t_color->SetColorr(myId);
}
