/*
 * Applies a palette colour to one material and a plain texture to another, or turns the colour
 * back to white. The first living component is held in the static instance.
 */
#include "game/customise/T_Color.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "game/customise/FirstInstance.h"

void T_Color::describe(engine::TypeInfo<T_Color>& t) {
    t.field("colors", &T_Color::colors);
    t.field("mat", &T_Color::mat);
    t.field("myMat", &T_Color::myMat);
    t.field("defualtColor", &T_Color::defualtColor);
    t.field("CarID", &T_Color::CarID);
    t.static_field("instance", &T_Color::instance);
    t.op("SetColorr", &T_Color::SetColorr);
    t.op("SetWhiteColor", &T_Color::SetWhiteColor);
}

void T_Color::awake() {
    // A later component leaves the claim alone but still works through its own fields.
    claim_first_instance(instance, this);
}

void T_Color::SetColorr(int32_t id) {
    const std::string where = "T_Color on " + game_object().path() + ": ";
    if (id < 0 || static_cast<size_t>(id) >= colors.size()) {
        engine::Log::error(where + "colour " + std::to_string(id) + " is not in the palette of " +
                           std::to_string(colors.size()));
        return;
    }
    // Both materials are checked before either is changed, so a missing one never leaves the
    // colour half applied.
    if (!mat || !myMat) {
        engine::Log::error(where + "mat and myMat must both name a material");
        return;
    }
    // Without the resource the colour still shows, on no texture at all.
    auto* plain = engine::Resources::load<engine::Texture>(kPlainTexture);
    if (!plain) engine::Log::error(where + "there is no texture \"" + kPlainTexture + "\"");
    // The texture goes on myMat and the colour on mat, which are separate fields and may name
    // different materials.
    myMat->set_main_texture(plain);
    mat->set_color(colors[static_cast<size_t>(id)]);
}

void T_Color::SetWhiteColor() {
    // Only the colour is reset; a texture that SetColorr put on myMat stays.
    if (mat) mat->set_color({1, 1, 1, 1});
}
