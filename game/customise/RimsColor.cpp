/*
 * Stores a rim colour for the car named by the CarID key, then tints the player car's rim material
 * if the scene has one. The material is reached through the RimsColorLoader found on the tagged
 * player object. A step that cannot go on reports why and leaves the material untouched.
 */
#include "game/customise/RimsColor.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "game/customise/RimsColorLoader.h"
#include "game/shell/PrefKeys.h"

void RimsColor::describe(engine::TypeInfo<RimsColor>& t) {
    t.field("Colors", &RimsColor::Colors);
    t.op("SetColor", &RimsColor::SetColor);
}

void RimsColor::SetColor(int32_t id) {
    engine::Prefs& prefs = engine::Prefs::current();
    // The choice is stored first, whatever the scene holds.
    prefs.set_int(PrefKeys::RimColor(prefs.get_int(PrefKeys::CarID)), id);
    if (id < 0 || static_cast<size_t>(id) >= Colors.size()) {
        report("colour " + std::to_string(id) + " is not in the palette of " +
               std::to_string(Colors.size()));
        return;
    }
    // Looked up at each press and not kept, so the tint goes to whichever player object the scene
    // holds now.
    engine::GameObject* player = engine::World::current().find_with_tag(kPlayerTag);
    RimsColorLoader* loader =
        player ? player->get_component_in_children<RimsColorLoader>() : nullptr;
    if (!loader || !loader->mat) {
        report(player ? "the player car has no rim material to tint" : "there is no player car");
        return;
    }
    loader->mat->set_color(Colors[static_cast<size_t>(id)]);
}

void RimsColor::report(const std::string& what) const {
    engine::Log::error("RimsColor on " + game_object().path() + ": " + what);
}
