/*
 * Sells one shop item for one car and records the sale in the stored prefs. kind_of turns the item
 * type into a table of price list, lock list and key functions, and the buying steps work through
 * that table, so rims, patterns and colours share one path. start puts away the lock and button of
 * an item already marked bought. BuyItem checks the item's index, then the balance, and ends in
 * either refuse or sell, which both report the outcome through MyActions.
 */
#include "game/customise/T_Shop.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/saturating.h"
#include "engine/ui/text.h"
#include "game/customise/MyActions.h"
#include "game/shell/PrefKeys.h"

void T_Shop::describe(engine::TypeInfo<T_Shop>& t) {
    t.field("BuyBtn", &T_Shop::BuyBtn);
    t.field("donthaveCoins", &T_Shop::donthaveCoins);
    t.field("carID", &T_Shop::carID);
    t.field("itemID", &T_Shop::itemID);
    t.field("itemType", &T_Shop::itemType);
    t.field("ringPrice", &T_Shop::ringPrice);
    t.field("colorPrice", &T_Shop::colorPrice);
    t.field("texturePrice", &T_Shop::texturePrice);
    t.field("ringLocks", &T_Shop::ringLocks);
    t.field("colorLocks", &T_Shop::colorLocks);
    t.field("textureLocks", &T_Shop::textureLocks);
    t.field("boxSound", &T_Shop::boxSound);
    t.field("ringPriceTexts", &T_Shop::ringPriceTexts);
    t.field("colorPrieText", &T_Shop::colorPrieText);
    t.field("texturePriceTexts", &T_Shop::texturePriceTexts);
    t.static_field("purchaseDone", &T_Shop::purchaseDone);
    t.op("ShowWindow", &T_Shop::ShowWindow);
    t.op("BuyItem", &T_Shop::BuyItem);
    t.op("BackDontHaveCoins", &T_Shop::BackDontHaveCoins);
}

// The tables hold member pointers, not lists, so one static set serves every T_Shop and is read as
// this->*kind.prices. They are function-local statics, so the returned reference stays valid after
// the call.
const T_Shop::Kind& T_Shop::kind_of(ItemType type) {
    static const Kind kRing{&T_Shop::ringPrice,
                            &T_Shop::ringLocks,
                            &PrefKeys::Ring,
                            &PrefKeys::RingID,
                            &PrefKeys::RingWorn,
                            true,
                            -1};
    static const Kind kTexture{&T_Shop::texturePrice,
                               &T_Shop::textureLocks,
                               &PrefKeys::Texture,
                               &PrefKeys::TextureID,
                               &PrefKeys::TextureWorn,
                               false,
                               1};
    // A colour is worn through the garage's paint, which keeps its own key.
    static const Kind kColor{&T_Shop::colorPrice,
                             &T_Shop::colorLocks,
                             &PrefKeys::MyColor,
                             &PrefKeys::MyColorID,
                             nullptr,
                             false,
                             0};
    switch (type) {
        case ItemType::Ring:
            return kRing;
        case ItemType::Txtures:
            return kTexture;
        case ItemType::Color:
            break;
    }
    // Any type other than the two returned above is treated as a colour.
    return kColor;
}

void T_Shop::start() {
    if (!bought()) return;
    const Kind& kind = kind_of(itemType);
    const auto& locks = this->*kind.locks;
    // Only the lock depends on the index: a bought item without a lock entry still loses its buy
    // button below.
    if (itemID >= 0 && static_cast<size_t>(itemID) < locks.size())
        engine::set_active(locks[static_cast<size_t>(itemID)], false);
    engine::set_active(BuyBtn, false);
}

bool T_Shop::bought() const {
    // Only the exact mark counts; any other stored number means not bought.
    return engine::Prefs::current().get_int(kind_of(itemType).bought_key(carID, itemID)) == kBought;
}

void T_Shop::ShowWindow(bool show) {
    engine::set_active(BuyBtn, show);
}

void T_Shop::BuyItem() {
    const Kind& kind = kind_of(itemType);
    if (!item_is_listed(kind)) return;
    const int32_t price = (this->*kind.prices)[static_cast<size_t>(itemID)];
    // A balance equal to the price is enough: 200 coins buy an item at 200 and leave 0, while 199
    // are refused.
    if (engine::Prefs::current().get_int(PrefKeys::TotalScore) < price) {
        refuse();
        return;
    }
    sell(kind, price);
}

// Both lists are checked because BuyItem indexes the prices and sell indexes the locks without
// further tests. With 5 prices and 4 locks, item 4 has a price but no lock, so it is refused with
// the error.
bool T_Shop::item_is_listed(const Kind& kind) const {
    const size_t prices = (this->*kind.prices).size();
    const size_t locks = (this->*kind.locks).size();
    if (itemID >= 0 && static_cast<size_t>(itemID) < prices && static_cast<size_t>(itemID) < locks)
        return true;
    engine::Log::error("T_Shop on " + game_object().path() + ": item " + std::to_string(itemID) +
                       " has no price or lock (" + std::to_string(prices) + " prices, " +
                       std::to_string(locks) + " locks): nothing is bought");
    return false;
}

void T_Shop::refuse() {
    engine::Log::info("Not Buy");
    engine::set_active(donthaveCoins, true);
    engine::set_active(BuyBtn, true);
    // The string is the name under which describe registers the operation that hides the panel
    // again.
    schedule("BackDontHaveCoins", kNoCoinsSeconds);
    MyActions::PurchaseFail.notify();
}

void T_Shop::sell(const Kind& kind, int32_t price) {
    engine::Prefs& prefs = engine::Prefs::current();
    // The price is widened to 64 bits before it is negated, so no int32 price can overflow there.
    // A balance of 500 and a price of 200 store 300.
    prefs.set_int(PrefKeys::TotalScore,
                  engine::saturating_add(prefs.get_int(PrefKeys::TotalScore), -int64_t{price}));
    prefs.set_int(kind.bought_key(carID, itemID), kBought);
    prefs.set_int(kind.last_key(carID), itemID);
    // For pattern 2 on car 1, the last-bought and worn entries of car 1 both become 2. Colours
    // have a null worn_key, which must not be called.
    if (kind.worn_key) prefs.set_int(kind.worn_key(carID), itemID);
    engine::set_active((this->*kind.locks)[static_cast<size_t>(itemID)], false);
    // Rims notify while the buy button is still up, the other kinds once it is hidden. Either way
    // the balance and the marks are written first, so a listener can read the finished sale.
    if (kind.notify_before_hiding) MyActions::PurchaseSuccess.notify();
    engine::set_active(BuyBtn, false);
    if (!kind.notify_before_hiding) MyActions::PurchaseSuccess.notify();
    // A pattern stores 1 and a colour 0; rims carry -1 and leave the stored value alone.
    if (kind.color_change >= 0) prefs.set_int(PrefKeys::ColorChange, kind.color_change);
    if (itemType == ItemType::Color) purchaseDone = true;
}

void T_Shop::BackDontHaveCoins() {
    engine::set_active(donthaveCoins, false);
}
