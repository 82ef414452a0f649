/*
 * Forwards a texture index to a T_Textures that is looked up again on each call; with none in the
 * scene it logs an error and stops.
 */
#include "game/customise/T_TextureSelection.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/customise/FirstInstance.h"
#include "game/customise/T_Textures.h"

void T_TextureSelection::describe(engine::TypeInfo<T_TextureSelection>& t) {
    t.field("texturess", &T_TextureSelection::texturess);
    t.static_field("instance", &T_TextureSelection::instance);
    t.op("SelectTexture", &T_TextureSelection::SelectTexture);
}

void T_TextureSelection::awake() {
    claim_first_instance(instance, this);
}

void T_TextureSelection::SelectTexture(int32_t id) {
    texturess = engine::find_first<T_Textures>();
    if (!texturess) {
        engine::Log::error("T_TextureSelection on " + game_object().path() +
                           ": there is no T_Textures in the scene");
        return;
    }
    // The index goes on unchecked: SetTexutres tests it against its own list and logs an error
    // when it is out of range.
    texturess->SetTexutres(id);
}
