/*
 * Puts the last bought pattern and rim design of each car on its materials, at start and whenever
 * ApplyPurchases is called. For each car bought_item turns the store's keys into an item index or
 * -1, and dress turns that index into a texture. The store is only read here.
 */
#include "game/customise/ShopLoadout.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/customise/T_Shop.h"
#include "game/shell/PrefKeys.h"

void ShopLoadout::describe(engine::TypeInfo<ShopLoadout>& t) {
    t.field("bodies", &ShopLoadout::bodies);
    t.field("rims", &ShopLoadout::rims);
    t.field("patterns", &ShopLoadout::patterns);
    t.field("rim_designs", &ShopLoadout::rim_designs);
    t.op("ApplyPurchases", &ShopLoadout::ApplyPurchases);
}

void ShopLoadout::start() {
    ApplyPurchases();
}

void ShopLoadout::ApplyPurchases() {
    // Runs to the longer list: with 5 bodies and 3 rims, cars 3 and 4 still get their pattern, and
    // dress skips their rims.
    for (size_t car = 0; car < bodies.size() || car < rims.size(); ++car) {
        const auto c = static_cast<int32_t>(car);
        dress(bodies, patterns, car, bought_item(c, &PrefKeys::TextureID, &PrefKeys::Texture),
              "pattern");
        dress(rims, rim_designs, car, bought_item(c, &PrefKeys::RingID, &PrefKeys::Ring),
              "rim design");
    }
}

int32_t ShopLoadout::bought_item(int32_t car, std::string (*last_key)(int32_t),
                                 std::string (*bought_key)(int32_t, int32_t)) {
    const engine::Prefs& prefs = engine::Prefs::current();
    // The key is tested first because 0 is a real item index and could not stand for nothing
    // bought.
    if (!prefs.has_key(last_key(car))) return -1;
    const int32_t item = prefs.get_int(last_key(car));
    return prefs.get_int(bought_key(car, item)) == T_Shop::kBought ? item : -1;
}

void ShopLoadout::dress(const std::vector<engine::Material*>& materials,
                        const std::vector<engine::Texture*>& textures, size_t car, int32_t item,
                        const char* what) const {
    // Nothing bought or no material for this car is an ordinary case, so it passes without a
    // message; a bought item without a texture is reported below.
    if (item < 0 || car >= materials.size() || !materials[car]) return;
    if (static_cast<size_t>(item) >= textures.size() || !textures[static_cast<size_t>(item)]) {
        engine::Log::error("ShopLoadout on " + game_object().path() + ": car " +
                           std::to_string(car) + " bought " + what + " " + std::to_string(item) +
                           ", which has no texture here");
        return;
    }
    materials[car]->set_main_texture(textures[static_cast<size_t>(item)]);
}
