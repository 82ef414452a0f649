/*
 * Dresses every car's body and rim materials in the shop items the store holds for it. Both kinds
 * share one path through a Look, which bundles the key functions, the item that needs no purchase
 * and the word used in messages. worn picks the item, dress puts its texture on the material, and
 * wear records a new choice for the shop's current car before dressing all cars again.
 */
#include "game/customise/ShopLoadout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/customise/T_Shop.h"
#include "game/shell/PrefKeys.h"

const ShopLoadout::Look ShopLoadout::kRims{&PrefKeys::RingWorn, &PrefKeys::RingID, &PrefKeys::Ring,
                                           kOwnRim, "rim design"};
const ShopLoadout::Look ShopLoadout::kPaint{&PrefKeys::TextureWorn, &PrefKeys::TextureID,
                                            &PrefKeys::Texture, kPlainPaint, "pattern"};

void ShopLoadout::describe(engine::TypeInfo<ShopLoadout>& t) {
    t.field("bodies", &ShopLoadout::bodies);
    t.field("rims", &ShopLoadout::rims);
    t.field("patterns", &ShopLoadout::patterns);
    t.field("rim_designs", &ShopLoadout::rim_designs);
    t.op("ApplyPurchases", &ShopLoadout::ApplyPurchases);
    t.op("WearRing", &ShopLoadout::WearRing);
    t.op("WearPattern", &ShopLoadout::WearPattern);
    t.op("WearPlainPaint", &ShopLoadout::WearPlainPaint);
}

void ShopLoadout::start() {
    ApplyPurchases();
}

void ShopLoadout::ApplyPurchases() {
    // Runs to the longer list, and dress skips a car its list lacks: with 3 bodies and 5 rims,
    // cars 3 and 4 get rims alone.
    for (size_t car = 0; car < bodies.size() || car < rims.size(); ++car) {
        const auto c = static_cast<int32_t>(car);
        dress(bodies, patterns, car, worn(kPaint, c), kPaint.what);
        dress(rims, rim_designs, car, worn(kRims, c), kRims.what);
    }
}

void ShopLoadout::WearRing(int32_t id) {
    wear(kRims, id, "WearRing");
}

void ShopLoadout::WearPattern(int32_t id) {
    wear(kPaint, id, "WearPattern");
}

void ShopLoadout::WearPlainPaint() {
    wear(kPaint, kPlainPaint, "WearPlainPaint");
}

// The look's own item counts as wearable without any purchase record; others need one for this
// very car.
bool ShopLoadout::wearable(const Look& look, int32_t car, int32_t item) {
    return item == look.own ||
           engine::Prefs::current().get_int(look.bought_key(car, item)) == T_Shop::kBought;
}

// Tries the stored choice, then the item bought last, then the look's own item. A refused choice
// stays in the store, so the warning comes back at each dressing until a new one is stored.
int32_t ShopLoadout::worn(const Look& look, int32_t car) const {
    const engine::Prefs& prefs = engine::Prefs::current();
    if (prefs.has_key(look.worn_key(car))) {
        const int32_t item = prefs.get_int(look.worn_key(car));
        if (wearable(look, car, item)) return item;
        engine::Log::warning(where() + "car " + std::to_string(car) + " is stored wearing " +
                             look.what + " " + std::to_string(item) +
                             ", which was never bought for it; it wears the one bought last");
    }
    // Saves from before the choice was kept: the item bought last.
    if (prefs.has_key(look.last_key(car))) {
        const int32_t item = prefs.get_int(look.last_key(car));
        // The last item also needs its purchase record; without one the car falls back to its own
        // look, with no message.
        if (prefs.get_int(look.bought_key(car, item)) == T_Shop::kBought) return item;
    }
    return look.own;
}

void ShopLoadout::wear(const Look& look, int32_t item, const char* operation) {
    engine::Prefs& prefs = engine::Prefs::current();
    const int32_t car = prefs.get_int(PrefKeys::CarID);
    // A car found in just one of the two lists is still accepted.
    const size_t cars = std::max(bodies.size(), rims.size());
    if (car < 0 || static_cast<size_t>(car) >= cars) {
        engine::Log::error(where(operation) + "the shop's car " + std::to_string(car) +
                           " is not one of the " + std::to_string(cars) + " cars here");
        return;
    }
    // Not bought for this car: the press was a trial only.
    if (!wearable(look, car, item)) return;
    // The choice must be stored first, because ApplyPurchases reads it back through worn.
    prefs.set_int(look.worn_key(car), item);
    ApplyPurchases();
}

void ShopLoadout::dress(const std::vector<engine::Material*>& materials,
                        const std::vector<engine::Texture*>& textures, size_t car, int32_t item,
                        const char* what) const {
    // A car without this material is passed over silently, unlike a missing texture below.
    if (car >= materials.size() || !materials[car]) return;
    // A negative item means no texture at all, so the material's main texture is taken off. This
    // test must come before the cast to size_t, which would turn -1 into a huge index and end in
    // the error instead.
    if (item < 0) {
        materials[car]->set_main_texture(nullptr);
        return;
    }
    // After this error the material keeps the texture it already had.
    if (static_cast<size_t>(item) >= textures.size() || !textures[static_cast<size_t>(item)]) {
        engine::Log::error(where() + "car " + std::to_string(car) + " wears " + what + " " +
                           std::to_string(item) + ", which has no texture here");
        return;
    }
    materials[car]->set_main_texture(textures[static_cast<size_t>(item)]);
}

// For WearRing the text begins "ShopLoadout.WearRing on "; without an operation the dot and name
// are left out.
std::string ShopLoadout::where(const char* operation) const {
    return std::string("ShopLoadout") + (operation ? std::string(".") + operation : "") + " on " +
           game_object().path() + ": ";
}
