/*
 * Runs the car showroom: it displays one car at a time with its price, stat bars and name, and
 * sells it for the stored coins. The selection is the static currentPlayer; onbuttons, Next and
 * Prev change it first, and TurnOnPlayer, barr and buttons then redraw from it. Ownership is kept
 * in the preferences under the car's CarPrefName key, which ownership_key vets before it is read
 * or written. last_owned_ remembers the last owned car shown or bought, and the selection falls
 * back to it when the showroom is left on a car that is not owned.
 */
#include "game/shell/PlayerSelectionController.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/MenuController.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/ShowCar.h"
#include "packages/tween/tween.h"

// Named: the game's sources may be built as one unit.
namespace showroom {

// An unset button is passed over silently, since check_references has already reported it at the
// start.
void set_interactable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->set_interactable(on);
}

// Gives the size as a signed number, capped at the int32_t maximum, so that it can be compared
// with car indexes. Signed arithmetic also makes count - 1 equal -1 for an empty list, where
// size_t would wrap.
template <class T>
int32_t count(const std::vector<T>& list) {
    return static_cast<int32_t>(std::min<size_t>(list.size(), std::numeric_limits<int32_t>::max()));
}

// Callers rely on this test before they cast the index to size_t; it refuses negative indexes as
// well as those past the end.
template <class T>
bool has_entry(const std::vector<T>& list, int32_t index) {
    return index >= 0 && index < count(list);
}

}  // namespace showroom

void PlayerSelectionController::describe(engine::TypeInfo<PlayerSelectionController>& t) {
    t.field("_CarStats", &PlayerSelectionController::_CarStats);
    t.field("players", &PlayerSelectionController::players);
    t.field("Fillbar", &PlayerSelectionController::Fillbar);
    t.static_field("currentPlayer", &PlayerSelectionController::currentPlayer);
    t.field("PlayButton", &PlayerSelectionController::PlayButton);
    t.field("CarPrice", &PlayerSelectionController::CarPrice);
    t.field("CarPriceText", &PlayerSelectionController::CarPriceText);
    t.field("CarPrefName", &PlayerSelectionController::CarPrefName);
    t.field("BuyButton", &PlayerSelectionController::BuyButton);
    t.field("NotEnoughMoneyPanel", &PlayerSelectionController::NotEnoughMoneyPanel);
    t.field("car_buttons", &PlayerSelectionController::car_buttons);
    t.field("nextbtn", &PlayerSelectionController::nextbtn);
    t.field("prevbtn", &PlayerSelectionController::prevbtn);
    t.field("vfx_car", &PlayerSelectionController::vfx_car);
    t.field("soundpurchase", &PlayerSelectionController::soundpurchase);
    t.field("names", &PlayerSelectionController::names);

    t.op("onbuttons", &PlayerSelectionController::onbuttons);
    t.op("Next", &PlayerSelectionController::Next);
    t.op("Prev", &PlayerSelectionController::Prev);
    t.op("TurnOnPlayer", &PlayerSelectionController::TurnOnPlayer);
    t.op("barr", &PlayerSelectionController::barr);
    t.op("buttons", &PlayerSelectionController::buttons);
    t.op("PurchaseTruck", &PlayerSelectionController::PurchaseTruck);
    t.op("offparticles", &PlayerSelectionController::offparticles);
    t.op("LeaveShowroom", &PlayerSelectionController::LeaveShowroom);
}

void PlayerSelectionController::start() {
    // The names are vetted first because ownership_key, used below, depends on the result.
    check_names();
    check_references();
    engine::set_active(PlayButton, false);
    for (const engine::Ref<engine::GameObject>& car : players) engine::set_active(car, false);
    fill_bars(0);
    // The first car is everyone's: owned on every visit.
    if (const std::string* key = ownership_key(0, "start"))
        engine::Prefs::current().set_int(*key, kOwned);
    // Must come after car 0 has been stored as owned. Otherwise show_ownership would find it
    // unowned on a first visit, offer it for sale and not record it in last_owned_.
    onbuttons(0);
}

void PlayerSelectionController::on_destroy() {
    // A showroom that never showed a car has no say in the current car.
    if (!started()) return;
    // Corrects just the static index, which outlives this component, and leaves the scene's
    // objects alone. LeaveShowroom instead reselects through onbuttons, which also redraws the
    // showroom and stores the car.
    if (!owned(ownership_key(currentPlayer, "on_destroy"))) currentPlayer = last_owned_;
}

void PlayerSelectionController::LeaveShowroom() {
    if (!owned(ownership_key(currentPlayer, "LeaveShowroom"))) onbuttons(last_owned_);
}

// The index is checked before anything is touched, so a wrong one leaves the present car, its
// price and its buttons as they were.
void PlayerSelectionController::onbuttons(int32_t ppp) {
    if (!showroom::has_entry(players, ppp)) {
        report("onbuttons", "there is no car " + std::to_string(ppp) + " (players has " +
                                std::to_string(players.size()) + "); nothing changes");
        return;
    }
    currentPlayer = ppp;
    TurnOnPlayer(ppp);
    // A label missing here is reported by buttons() below.
    if (showroom::has_entry(names, ppp)) engine::set_active(names[static_cast<size_t>(ppp)], true);
    barr();
    buttons();
}

void PlayerSelectionController::Next() {
    // Stops at the last car without wrapping round. With five players the step from 4 does
    // nothing, and with an empty list the limit is -1, so a currentPlayer of 0 returns as well.
    if (currentPlayer >= showroom::count(players) - 1) return;
    ++currentPlayer;
    barr();
    TurnOnPlayer(currentPlayer);
    buttons();
}

void PlayerSelectionController::Prev() {
    if (currentPlayer <= 0) return;
    --currentPlayer;
    barr();
    buttons();
    TurnOnPlayer(currentPlayer);
}

// `index` decides which car object is visible and which number is stored, while price, ownership
// and marks follow currentPlayer. Callers therefore set currentPlayer to the same value first.
void PlayerSelectionController::TurnOnPlayer(int32_t index) {
    show_ownership(currentPlayer);
    for (size_t i = 0; i < players.size(); ++i)
        engine::set_active(players[i], static_cast<int32_t>(i) == index);
    show_price(currentPlayer);
    engine::Prefs::current().set_int(PrefKeys::CurrentPlayer, index);
    // Cars from kCarCount on get their object, price and ownership buttons, but neither the
    // selection marks nor the effect.
    if (currentPlayer < 0 || currentPlayer >= kCarCount) return;
    show_selection(currentPlayer);
    show_effect(currentPlayer);
}

void PlayerSelectionController::show_ownership(int32_t car) {
    // A car without a usable key can be neither played nor bought; the
    // previous car's buttons would let an unowned car be played.
    const std::string* key = ownership_key(car, "TurnOnPlayer");
    const bool is_owned = owned(key);
    engine::set_active(PlayButton, is_owned);
    // An unusable key makes is_owned false as well, so the key is tested again here; otherwise the
    // car would be offered for sale.
    engine::set_active(BuyButton, key && !is_owned);
    // Moves only when the car is owned: going from owned car 0 to unowned car 2 leaves it at 0,
    // the car to return to.
    if (is_owned) last_owned_ = car;
}

void PlayerSelectionController::show_price(int32_t car) {
    if (!showroom::has_entry(CarPrice, car)) {
        report("TurnOnPlayer", "there is no CarPrice entry for car " + std::to_string(car) +
                                   " (the list has " + std::to_string(CarPrice.size()) + ")");
        return;
    }
    if (engine::Text* text = CarPriceText.get())
        text->set_text(std::to_string(CarPrice[static_cast<size_t>(car)]));
}

void PlayerSelectionController::show_selection(int32_t car) {
    if (showroom::count(car_buttons) < kCarCount)
        report("TurnOnPlayer", "car_buttons has " + std::to_string(car_buttons.size()) +
                                   " entries for the " + std::to_string(kCarCount) +
                                   " cars; the missing marks are left alone");
    // Bounded by both numbers, so a short list is marked as far as it goes and extra buttons are
    // ignored.
    for (int32_t k = 0; k < kCarCount && k < showroom::count(car_buttons); ++k) {
        engine::GameObject* button = car_buttons[static_cast<size_t>(k)].get();
        if (!button) continue;
        // The first child serves as the selection mark, and calling front() on an empty list would
        // be undefined.
        if (button->children().empty()) {
            report("TurnOnPlayer",
                   "car button " + button->path() + " has no child to mark the selected car");
            continue;
        }
        button->children().front()->set_active(k == car);
    }
    showroom::set_interactable(prevbtn, car != 0);
    showroom::set_interactable(nextbtn, car != kCarCount - 1);
}

void PlayerSelectionController::show_effect(int32_t car) {
    engine::set_active(vfx_car, true);
    // The showroom's cars are for show: they must not react as in a level.
    if (engine::GameObject* shown = car_object(car, "TurnOnPlayer"))
        ShowCar::strip_rules(
            *shown, {ShowCar::kParkingRule, ShowCar::kCityRule, ShowCar::kDrivingSchoolRule});
    // offparticles switches the effect off again after kEffectSeconds.
    schedule("offparticles", kEffectSeconds);
}

void PlayerSelectionController::barr() {
    fill_bars(currentPlayer);
}

// Takes the car as a parameter so that start() can fill the bars for car 0 before currentPlayer is
// set; barr passes the current car.
void PlayerSelectionController::fill_bars(int32_t car) {
    if (!showroom::has_entry(_CarStats, car)) {
        report("barr", "there is no _CarStats entry for car " + std::to_string(car) +
                           " (the list has " + std::to_string(_CarStats.size()) + ")");
        return;
    }
    const CarStats& stats = _CarStats[static_cast<size_t>(car)];
    const size_t bars = stats.CarStatsFillImg.size();
    // The number of bar images sets the length, and the two other lists are checked separately.
    // With four bars, three Stats and four tweens, bar 3 keeps its old fill but its tween still
    // restarts. Shortfalls are reported once after the loop, not per bar.
    for (size_t i = 0; i < bars; ++i) {
        if (i < stats.Stats.size())
            if (engine::Image* bar = stats.CarStatsFillImg[i].get())
                bar->set_fill_amount(stats.Stats[i]);
        if (i < Fillbar.size())
            if (tween::Tween* animation = Fillbar[i].get()) animation->restart();
    }
    if (stats.Stats.size() < bars)
        report("barr", "car " + std::to_string(car) + " has " + std::to_string(stats.Stats.size()) +
                           " Stats values for its " + std::to_string(bars) +
                           " bars; the others keep their fill");
    if (Fillbar.size() < bars)
        report("barr", "Fillbar has " + std::to_string(Fillbar.size()) + " tweens for car " +
                           std::to_string(car) + "'s " + std::to_string(bars) +
                           " bars; the others are not restarted");
}

// Switches on the current car's name and switches off the others among the first kCarCount, which
// also clears the label of the car shown before.
void PlayerSelectionController::buttons() {
    if (currentPlayer < 0 || currentPlayer >= kCarCount) return;
    if (showroom::count(names) < kCarCount)
        report("buttons", "names has " + std::to_string(names.size()) + " labels for the " +
                              std::to_string(kCarCount) + " cars; the missing ones are skipped");
    for (int32_t k = 0; k < kCarCount && k < showroom::count(names); ++k)
        engine::set_active(names[static_cast<size_t>(k)], k == currentPlayer);
}

// All the refusals come before the first write, so a purchase that fails takes no coins and leaves
// the ownership as it was.
void PlayerSelectionController::PurchaseTruck() {
    const int32_t car = currentPlayer;
    int32_t price = 0;
    if (!price_of(car, "PurchaseTruck", price)) return;
    const std::string* key = ownership_key(car, "PurchaseTruck");
    if (!key) {
        // Coins paid for a car whose ownership cannot be kept would be lost.
        report("PurchaseTruck",
               "car " + std::to_string(car) + " has no usable ownership key; it cannot be bought");
        return;
    }
    engine::Prefs& prefs = engine::Prefs::current();
    const int32_t money = prefs.get_int(PrefKeys::UserMoney);
    // Having exactly the price is enough: 500 coins for a car at 500 leave 0.
    if (money < price) {
        engine::set_active(NotEnoughMoneyPanel, true);
        engine::Log::info("Not able To Buy");
        return;
    }
    // price_of has refused negative prices and the test above guarantees money >= price, so the
    // difference can neither overflow nor fall below 0.
    prefs.set_int(PrefKeys::UserMoney, money - price);
    prefs.set_int(*key, kOwned);
    // Set by hand because show_ownership does not run again here. Without it, moving on to an
    // unowned car and leaving would fall back to an older car instead of the one just bought.
    last_owned_ = car;
    // Must follow the new amount being stored, because the menu's labels are read back from the
    // preferences.
    refresh_menu_coins();
    engine::set_active(BuyButton, false);
    if (engine::GameObject* sound = soundpurchase.get()) {
        if (engine::AudioSource* source = sound->get_component<engine::AudioSource>())
            source->play();
        else
            report("PurchaseTruck", "soundpurchase " + sound->path() + " has no AudioSource");
    }
    engine::set_active(PlayButton, true);
}

void PlayerSelectionController::offparticles() {
    engine::set_active(vfx_car, false);
}

// `price` may be used only after a true result: it is unchanged when the entry is missing but
// already overwritten when the price is negative. A price of 0 is accepted, which makes the car
// free.
bool PlayerSelectionController::price_of(int32_t car, const char* operation, int32_t& price) const {
    if (!showroom::has_entry(CarPrice, car)) {
        report(operation, "there is no CarPrice entry for car " + std::to_string(car) +
                              " (the list has " + std::to_string(CarPrice.size()) + ")");
        return false;
    }
    price = CarPrice[static_cast<size_t>(car)];
    if (price < 0) {
        // A negative price would pay the player for taking the car.
        report(operation,
               "car " + std::to_string(car) + " has the negative price " + std::to_string(price));
        return false;
    }
    return true;
}

// A null key, meaning a car without a usable name, counts as not owned. So does any stored value
// other than kOwned.
bool PlayerSelectionController::owned(const std::string* key) {
    return key && engine::Prefs::current().get_int(*key) == kOwned;
}

const std::string* PlayerSelectionController::ownership_key(int32_t car, const char* operation) {
    // The names are vetted again when the list differs from the copy taken at the last check, so
    // usable_names_ always matches CarPrefName in length and order before it is indexed below.
    if (!names_checked_ || checked_names_ != CarPrefName) check_names();
    if (!showroom::has_entry(CarPrefName, car)) {
        report(operation, "there is no CarPrefName entry for car " + std::to_string(car) +
                              " (the list has " + std::to_string(CarPrefName.size()) + ")");
        return nullptr;
    }
    const auto at = static_cast<size_t>(car);
    // The pointer leads into CarPrefName itself, so it must not be kept once that list may change.
    return usable_names_[at] ? &CarPrefName[at] : nullptr;
}

void PlayerSelectionController::check_names() {
    names_checked_ = true;
    checked_names_ = CarPrefName;
    // Starts with all names usable; the loop then clears the faulty ones, so results from an
    // earlier list do not linger.
    usable_names_.assign(CarPrefName.size(), true);
    for (size_t i = 0; i < CarPrefName.size(); ++i) {
        const std::string& name = CarPrefName[i];
        std::string fault;
        if (name.empty()) {
            fault = "is empty";
        } else if (PrefKeys::is_reserved(name)) {
            fault = "is one of the game's own keys";
        } else {
            // Compares with the whole list, not just the earlier names, so both sides of a
            // duplicate are refused: with "a", "b", "a", cars 0 and 2 lose their keys and car 1
            // keeps its own. A shared key would let one purchase unlock two cars.
            for (size_t j = 0; j < CarPrefName.size() && fault.empty(); ++j)
                if (j != i && CarPrefName[j] == name)
                    fault = "is also the key of car " + std::to_string(j);
        }
        if (fault.empty()) continue;
        usable_names_[i] = false;
        report(nullptr, "CarPrefName[" + std::to_string(i) + "] \"" + name + "\" " + fault +
                            "; car " + std::to_string(i) +
                            "'s ownership is neither read nor written");
    }
}

// Only reports; nothing is stopped. The showroom carries on without the unset objects, and naming
// them here at the start lets later steps skip them quietly.
void PlayerSelectionController::check_references() const {
    const std::pair<const char*, bool> needed[] = {
        {"PlayButton", static_cast<bool>(PlayButton)},
        {"BuyButton", static_cast<bool>(BuyButton)},
        {"NotEnoughMoneyPanel", static_cast<bool>(NotEnoughMoneyPanel)},
        {"CarPriceText", static_cast<bool>(CarPriceText)},
        {"nextbtn", static_cast<bool>(nextbtn)},
        {"prevbtn", static_cast<bool>(prevbtn)},
        {"vfx_car", static_cast<bool>(vfx_car)},
        {"soundpurchase", static_cast<bool>(soundpurchase)},
    };
    for (const auto& [field, set] : needed)
        if (!set) report(nullptr, std::string(field) + " is not set");
    for (size_t i = 0; i < players.size(); ++i)
        if (!players[i]) report(nullptr, "players[" + std::to_string(i) + "] is not set");
}

// Null has two causes: an index outside the list, reported here, and an unset entry, which
// check_references has already reported.
engine::GameObject* PlayerSelectionController::car_object(int32_t car,
                                                          const char* operation) const {
    if (!showroom::has_entry(players, car)) {
        report(operation, "there is no car " + std::to_string(car) + " (players has " +
                              std::to_string(players.size()) + ")");
        return nullptr;
    }
    return players[static_cast<size_t>(car)].get();
}

void PlayerSelectionController::refresh_menu_coins() {
    // Without a menu there are no labels to refresh, and the purchase itself is already stored.
    if (MenuController* menu = MenuController::instance()) menu->UpdateCoins();
}

// A null operation leaves out the method name, for faults that belong to the component's setup.
// With "barr" the line begins "PlayerSelectionController.barr on", followed by the object's path.
void PlayerSelectionController::report(const char* operation, const std::string& what) const {
    std::string where = "PlayerSelectionController";
    if (operation) where += std::string(".") + operation;
    engine::Log::error(where + " on " + game_object().path() + ": " + what);
}
