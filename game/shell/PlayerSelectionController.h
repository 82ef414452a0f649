#pragma once
// The car showroom of the main menu: shows one car at a time with its name,
// price, stat bars and a short effect, steps through the cars, and buys the
// shown car with coins. currentPlayer is the car of the whole game: every
// level places the car with this index. It lives in memory only (the stored
// "CurrentPlayer" is never read back) and goes back to car 0 each time the
// showroom starts.
//
// A car is owned when the int under its CarPrefName key is 1; any other
// value is a car not bought (its buy button shows), so a stray value never
// lets a car be played unpaid. Car 0 is marked owned at every start. Leaving
// the showroom on a car not owned goes back to the last owned car shown, so
// the levels never drive a car that was only looked at.
//
// An ownership key that is empty, used twice or one of the game's own keys is
// a content fault: it is reported at start, and that car's ownership is
// neither read nor written: it shows neither the play nor the buy button, and
// cannot be bought (so no coins go without a car to show for them).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/shell/CarStats.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace tween {
class Tween;
}

class PlayerSelectionController : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerSelectionController, engine::Behaviour)
    static void describe(engine::TypeInfo<PlayerSelectionController>& t);

  public:
    // Seconds of game time the effect shows after a car is shown.
    static constexpr double kEffectSeconds = 1;
    // The cars the selection marks and arrow buttons know.
    static constexpr int32_t kCarCount = 5;
    // The ownership value of a car bought (or car 0's).
    static constexpr int32_t kOwned = 1;

    static inline int32_t currentPlayer = 0;

    std::vector<CarStats> _CarStats;
    std::vector<engine::Ref<engine::GameObject>> players;
    std::vector<engine::Ref<tween::Tween>> Fillbar;
    engine::Ref<engine::GameObject> PlayButton;
    std::vector<int32_t> CarPrice;
    engine::Ref<engine::Text> CarPriceText;
    std::vector<std::string> CarPrefName;
    engine::Ref<engine::GameObject> BuyButton;
    engine::Ref<engine::GameObject> NotEnoughMoneyPanel;
    std::vector<engine::Ref<engine::GameObject>> car_buttons;
    engine::Ref<engine::Button> nextbtn;
    engine::Ref<engine::Button> prevbtn;
    engine::Ref<engine::GameObject> vfx_car;
    engine::Ref<engine::GameObject> soundpurchase;
    std::vector<engine::Ref<engine::GameObject>> names;

    void start() override;
    // The menu scene ends: whatever way the player left, the current car of
    // the levels is an owned one.
    void on_destroy() override;

    // Selects car ppp; a car that players does not hold changes nothing (an
    // error says so), so the current car never leaves the showroom's range.
    void onbuttons(int32_t ppp);
    void Next();
    void Prev();
    void barr();
    void buttons();
    // Buys the current car. A price that is missing or negative, or a car
    // without a usable ownership key, is an error and nothing is paid.
    void PurchaseTruck();
    void offparticles();
    // The player leaves the showroom: a car on show that is not owned gives
    // way to the last owned car shown.
    void LeaveShowroom();

  private:
    void TurnOnPlayer(int32_t index);

    // TurnOnPlayer's parts.
    void show_ownership(int32_t car);
    void show_price(int32_t car);
    void show_selection(int32_t car);
    void show_effect(int32_t car);

    // Fills the stat bars with car `car`'s values and restarts their tweens.
    void fill_bars(int32_t car);
    // The ownership key of `car`, or null when there is none to use (an
    // error says why).
    const std::string* ownership_key(int32_t car, const char* operation);
    // The car of that ownership key is stored as owned (none without a key).
    static bool owned(const std::string* key);
    // The price of `car`, or false with an error.
    bool price_of(int32_t car, const char* operation, int32_t& price) const;
    // Refreshes the menu's coin labels after a purchase.
    static void refresh_menu_coins();
    // Finds the ownership keys that can be used and reports the others.
    void check_names();
    // Reports the references the showroom needs but content left empty.
    void check_references() const;
    // Car `car` of players, or null with an error naming the operation.
    engine::GameObject* car_object(int32_t car, const char* operation) const;
    // One error line naming this component, the operation (when there is
    // one) and what is wrong.
    void report(const char* operation, const std::string& what) const;

    // The last car shown that was owned: where leaving the showroom returns.
    int32_t last_owned_ = 0;
    // Which entries of CarPrefName were found usable, for the names as they
    // were checked (a changed list is checked again).
    bool names_checked_ = false;
    std::vector<std::string> checked_names_;
    std::vector<bool> usable_names_;
};
