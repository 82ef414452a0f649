/*
 * Shows one car of the stand, lets the player step to another and sells the one on display. ID
 * mirrors the stored car number, and the show_ methods and owned work on ID alone, so it has to be
 * checked with is_listed before they run. start settles ID from the prefs, SelectCar changes it,
 * and BuyCar acts on whatever it holds. After each choice the car is shown first, then either the
 * owned or the for-sale state of the buttons and text.
 */
#include "game/customise/VehicleSelect.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/saturating.h"
#include "engine/ui/text.h"
#include "game/customise/MyActions.h"
#include "game/shell/PrefKeys.h"

namespace {

constexpr int32_t kFirstRunDone = 3;

}  // namespace

void VehicleSelect::describe(engine::TypeInfo<VehicleSelect>& t) {
    t.field("vehicles", &VehicleSelect::vehicles);
    t.field("Values", &VehicleSelect::Values);
    t.field("Lock", &VehicleSelect::Lock);
    t.field("Buy", &VehicleSelect::Buy);
    t.field("ID", &VehicleSelect::ID);
    t.field("vehiclePriceText", &VehicleSelect::vehiclePriceText);
    t.field("dontHaveCoins", &VehicleSelect::dontHaveCoins);
    t.field("customizationBtn", &VehicleSelect::customizationBtn);
    t.field("point", &VehicleSelect::point);
    t.op("SelectCar", &VehicleSelect::SelectCar);
    t.op("BuyCar", &VehicleSelect::BuyCar);
    t.op("BackDontHaveCoins", &VehicleSelect::BackDontHaveCoins);
}

void VehicleSelect::start() {
    engine::Prefs& prefs = engine::Prefs::current();
    // Until the flag reads 3, start marks car 0 as owned, so there is a car to customise without
    // buying one.
    if (prefs.get_int(PrefKeys::FirstRun) != kFirstRunDone) {
        prefs.set_int(PrefKeys::Car0, kOwned);
        prefs.set_int(PrefKeys::FirstRun, kFirstRunDone);
    }
    ID = prefs.get_int(PrefKeys::CarID);
    // With no cars or no prices at all there is nothing to fall back to: the stored number is left
    // untouched, and is_listed below logs the error and ends the start.
    if (!listed(ID) && count() > 0) {
        // A save the shop cannot show: car 0 instead, stored so that every
        // reader of the shop's car agrees and the warning comes once.
        engine::Log::warning("VehicleSelect on " + game_object().path() + ": the stored car " +
                             std::to_string(ID) + " is not one of the " + std::to_string(count()) +
                             " cars; car 0 is shown");
        ID = 0;
        prefs.set_int(PrefKeys::CarID, ID);
    }
    if (!is_listed(ID)) return;
    show_car();
    // The customisation button follows the car from the start, as it does on
    // every choice: a car not owned must not open the customisation.
    if (owned())
        show_owned();
    else
        show_for_sale();
}

void VehicleSelect::SelectCar(int32_t id) {
    // The check comes before the store, so a bad id leaves the stored car, ID and the display as
    // they were. A car that is not owned passes too: looking at it already makes it the shop's
    // current car.
    if (!is_listed(id)) return;
    engine::Prefs& prefs = engine::Prefs::current();
    prefs.set_int(PrefKeys::CarID, id);
    ID = prefs.get_int(PrefKeys::CarID);
    show_car();
    if (owned())
        show_owned();
    else
        show_for_sale();
}

void VehicleSelect::BuyCar() {
    if (!is_listed(ID)) return;
    engine::Prefs& prefs = engine::Prefs::current();
    const int32_t price = Values[static_cast<size_t>(ID)];
    // Having exactly the price is enough. A refusal returns before any pref is written, and the
    // car stays on display as for sale.
    if (price > prefs.get_int(PrefKeys::TotalScore)) {
        engine::set_active(dontHaveCoins, true);
        schedule("BackDontHaveCoins", kNoCoinsSeconds);
        engine::Log::info("you don't have enough coins");
        MyActions::PurchaseFail.notify();
        return;
    }
    // Both prefs are written before the display changes and the listeners are told, so they find
    // the car owned and the balance reduced. With 1000 coins and a price of 700, 300 are stored.
    prefs.set_int(PrefKeys::Car(ID), kOwned);
    prefs.set_int(PrefKeys::TotalScore,
                  engine::saturating_add(prefs.get_int(PrefKeys::TotalScore), -int64_t{price}));
    show_owned();
    MyActions::PurchaseSuccess.notify();
}

void VehicleSelect::BackDontHaveCoins() {
    engine::set_active(dontHaveCoins, false);
}

bool VehicleSelect::listed(int32_t id) const {
    return id >= 0 && id < count();
}

// A car counts only when it has both an object and a price: 5 vehicles and 4 values give 4, so ids
// 0 to 3 are valid. The int32 maximum in the min keeps the cast from overflowing.
int32_t VehicleSelect::count() const {
    return static_cast<int32_t>(
        std::min({vehicles.size(), Values.size(), size_t{std::numeric_limits<int32_t>::max()}}));
}

bool VehicleSelect::is_listed(int32_t id) const {
    if (listed(id)) return true;
    engine::Log::error("VehicleSelect on " + game_object().path() + ": there is no car " +
                       std::to_string(id) + " (" + std::to_string(vehicles.size()) + " cars, " +
                       std::to_string(Values.size()) + " prices)");
    return false;
}

bool VehicleSelect::owned() const {
    return engine::Prefs::current().get_int(PrefKeys::Car(ID)) == kOwned;
}

// Hides the whole list, cars without a price included, before showing one, so it needs no record
// of the previous car. ID must be listed, as the index is not checked here.
void VehicleSelect::show_car() {
    for (const auto& v : vehicles) engine::set_active(v, false);
    engine::set_active(vehicles[static_cast<size_t>(ID)], true);
}

void VehicleSelect::show_price() {
    if (vehiclePriceText)
        vehiclePriceText->set_text(std::to_string(Values[static_cast<size_t>(ID)]) + " $");
}

// The owned text takes the place of the price in the same label, and a stand without a label skips
// it. show_for_sale sets the same three objects the opposite way, so either can follow the other
// with nothing left over.
void VehicleSelect::show_owned() {
    engine::set_active(Lock, false);
    engine::set_active(Buy, false);
    engine::set_active(customizationBtn, true);
    if (vehiclePriceText) vehiclePriceText->set_text(kOwnedText);
}

void VehicleSelect::show_for_sale() {
    engine::set_active(Lock, true);
    engine::set_active(Buy, true);
    engine::set_active(customizationBtn, false);
    show_price();
}
