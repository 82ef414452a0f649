/*
 * Puts one of the listed textures on the material, over a white colour. Both checks in SetTexutres
 * come before the first change, so a missing material or a bad index leaves the look as it was.
 */
#include "game/customise/T_Textures.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/customise/FirstInstance.h"

void T_Textures::describe(engine::TypeInfo<T_Textures>& t) {
    t.field("texturess", &T_Textures::texturess);
    t.field("mat", &T_Textures::mat);
    t.field("CarID", &T_Textures::CarID);
    t.static_field("instance", &T_Textures::instance);
    t.op("SetTexutres", &T_Textures::SetTexutres);
}

void T_Textures::awake() {
    claim_first_instance(instance, this);
}

void T_Textures::SetTexutres(int32_t id) {
    const std::string where = "T_Textures on " + game_object().path() + ": ";
    if (!mat) {
        engine::Log::error(where + "mat names no material");
        return;
    }
    if (id < 0 || static_cast<size_t>(id) >= texturess.size()) {
        engine::Log::error(where + "texture " + std::to_string(id) + " is not one of the " +
                           std::to_string(texturess.size()));
        return;
    }
    // Done before the entry is tested: a null entry still resets the colour, and the material
    // keeps the texture it has.
    mat->set_color({1, 1, 1, 1});
    if (engine::Texture* pattern = texturess[static_cast<size_t>(id)])
        mat->set_main_texture(pattern);
}
