/*
 * Plays the showroom as a player would, by clicking its buttons, and calls the controller directly
 * where a button would refuse the press or an index has to be out of range. Results are read from
 * four places: the static current car, the stored prefs, the active objects and bars of the scene,
 * and the error log. What the start has to see, such as coins, ownership keys or changed content
 * lists, must be in place before open() makes the scene live. Calling open() again builds a new
 * scene and repoints `showroom`, while the prefs and the log carry over within a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "tests/game/showroom/showroom_fixture.h"

namespace showroom_test {

using engine::LogLevel;
using showroom_fixture::kBars;
using showroom_fixture::kCarNames;
using showroom_fixture::kPrices;
using Showroom = showroom_fixture::ShowroomScene;

// The three rule components every car carries, by the names the showroom
// destroys them by.
constexpr const char* kRules[] = {"parking_Collision", "Driving_school_collision",
                                  "car_drivig_colision"};

// Null means either that the registry has no such type or that the car has no such component. The
// test using this first asserts that the three names are registered, so there null can be read as
// "the component is gone".
engine::Component* rule_on(engine::GameObject& car, const char* name) {
    const engine::ClassInfo* type = engine::TypeRegistry::instance().find(name);
    return type ? car.get_component(*type) : nullptr;
}

// Looking at a car must not change who owns it: the clicks below show cars 1 to 4 in turn, and
// each still offers Buy at its own price.
TEST_F(Showroom, TheFirstVisitOwnsOnlyTheFirstCar) {
    open();
    // A car's name is also the key its ownership is stored under, and the start writes 1 for car
    // 0.
    EXPECT_EQ(prefs().get_int(kCarNames[0]), 1);
    // Checks that the key is absent, not that it is 0, so a start that wrote zeros for the unowned
    // cars would fail here.
    for (int k = 1; k < 5; ++k) EXPECT_FALSE(prefs().has_key(kCarNames[k])) << kCarNames[k];
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
    EXPECT_TRUE(active("/Panel/Play"));
    EXPECT_FALSE(active("/Panel/Buy"));
    for (int k = 1; k < 5; ++k) {
        SCOPED_TRACE(kCarNames[k]);
        ASSERT_TRUE(click("/Panel/CarButtons/Car" + std::to_string(k)));
        EXPECT_FALSE(active("/Panel/Play"));
        EXPECT_TRUE(active("/Panel/Buy"));
        EXPECT_EQ(price_text(), std::to_string(kPrices[k]));
    }
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(Showroom, EachCarShowsItsObjectMarkArrowsNameAndStats) {
    // The arrow states expected once `car` is on show: Prev is off at car 0, Next is off at car 4,
    // and both work in between.
    struct Row {
        int car;
        bool prev_usable;
        bool next_usable;
    };
    // The order jumps about and never repeats the car already on show, so every click is a real
    // switch. It starts from car 0 and also reaches car 0 again from another car.
    const Row rows[] = {
        {3, true, true}, {4, true, false}, {1, true, true}, {0, false, true}, {2, true, true}};
    // One row per car, with the columns in the order of kBars: car 3 expects Speed 0.8, Grip 0.7
    // and Brake 0.8.
    const float stats[5][3] = {{0.4f, 0.5f, 0.6f},
                               {0.5f, 0.6f, 0.5f},
                               {0.6f, 0.7f, 0.7f},
                               {0.8f, 0.7f, 0.8f},
                               {0.9f, 0.9f, 1.0f}};
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.car);
        // Play counts add up over the life of the scene, so each row compares with the count just
        // before its own click.
        const int32_t plays_before = plays("Speed");
        ASSERT_TRUE(click("/Panel/CarButtons/Car" + std::to_string(row.car)));
        EXPECT_EQ(PlayerSelectionController::currentPlayer, row.car);
        EXPECT_EQ(prefs().get_int(PrefKeys::CurrentPlayer), row.car);
        for (int k = 0; k < 5; ++k) {
            // Checking all five cars, not just the chosen one, also catches an object, mark or
            // name left on from the previous row.
            EXPECT_EQ(car(k)->active_self(), k == row.car) << "car " << k;
            EXPECT_EQ(marked(k), k == row.car) << "mark " << k;
            EXPECT_EQ(name_shown(k), k == row.car) << "name " << k;
        }
        EXPECT_EQ(button("/Panel/Prev").interactable(), row.prev_usable);
        EXPECT_EQ(button("/Panel/Next").interactable(), row.next_usable);
        EXPECT_EQ(price_text(), std::to_string(kPrices[row.car]));
        EXPECT_TRUE(active("/Vfx"));
        for (int b = 0; b < 3; ++b) {
            EXPECT_FLOAT_EQ(fill(kBars[b]), stats[row.car][b]) << kBars[b];
        }
        // The bars restart once per switch: barr runs once in onbuttons.
        EXPECT_EQ(plays("Speed"), plays_before + 1);
    }
}

TEST_F(Showroom, TheStartFillsTheFirstCarsBarsAndRestartsTheirTweens) {
    open();
    for (const char* bar : kBars) {
        SCOPED_TRACE(bar);
        // Enabled with the scene, then restarted by the start's own fill and by onbuttons(0).
        EXPECT_EQ(plays(bar), 3);
    }
    // These are car 0's values, so the start fills the bars without a click on any car button.
    EXPECT_FLOAT_EQ(fill("Speed"), 0.4f);
    EXPECT_FLOAT_EQ(fill("Brake"), 0.6f);
    EXPECT_FALSE(active("/Cars/Car1"));
    EXPECT_TRUE(active("/Cars/Car0"));
}

TEST_F(Showroom, APurchaseNeedsTheWholePrice) {
    // One purchase attempt: the car, the coins held before it and whether it must succeed.
    struct Row {
        int car;
        int32_t coins;
        bool bought;
    };
    // The pairs sit on both sides of the price: 1500 coins buy car 1 and leave 0, while 1499 are
    // refused. The largest int32 value pays 6000 for car 3 and must leave 2147477647.
    const Row rows[] = {
        {1, 1500, true},  {1, 1499, false}, {4, 9000, true},
        {4, 8999, false}, {2, 0, false},    {3, 2147483647, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "car " << row.car << " with " << row.coins);
        // The log is shared by the rows, so without this a refusal logged by one row would fail
        // the next successful one.
        log.clear();
        prefs().set_int(PrefKeys::UserMoney, row.coins);
        // The store is shared as well: the first row buys car 1, and the second needs it for sale
        // again. Both prefs are set before open() so that the start already sees them.
        prefs().set_int(kCarNames[row.car], 0);
        open();
        ASSERT_TRUE(click("/Panel/CarButtons/Car" + std::to_string(row.car)));
        ASSERT_TRUE(click("/Panel/Buy"));
        if (row.bought) {
            EXPECT_EQ(coins(), row.coins - kPrices[row.car]);
            EXPECT_EQ(prefs().get_int(kCarNames[row.car]), 1);
            EXPECT_TRUE(active("/Panel/Play"));
            EXPECT_FALSE(active("/Panel/Buy"));
            EXPECT_FALSE(active("/Panel/NotEnoughMoney"));
            // The scene is new for each row, so its sound source counts from zero and 1 means this
            // purchase alone.
            EXPECT_EQ(purchase_sounds(), 1);
            EXPECT_FALSE(log.has("Not able To Buy"));
        } else {
            // A refusal must leave both halves of the trade alone, the coins and the ownership
            // key, and keep Buy on show for another try.
            EXPECT_EQ(coins(), row.coins);
            EXPECT_EQ(prefs().get_int(kCarNames[row.car]), 0);
            EXPECT_FALSE(active("/Panel/Play"));
            EXPECT_TRUE(active("/Panel/Buy"));
            EXPECT_TRUE(active("/Panel/NotEnoughMoney"));
            EXPECT_EQ(purchase_sounds(), 0);
            EXPECT_TRUE(log.has(LogLevel::Info, "Not able To Buy"));
        }
        EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    }
}

TEST_F(Showroom, APurchaseRefreshesTheMenusCoinLabels) {
    prefs().set_int(PrefKeys::GamePlayFirstTime, 1);
    prefs().set_int(PrefKeys::UserMoney, 5000);
    // The menu controller and its labels are added while the scene is still being set up, so they
    // start together with the showroom.
    open([](PlayerSelectionController& c) {
        engine::GameObject& menu = c.game_object();
        auto* controller = menu.add_component<MenuController>();
        // Two labels show that the whole list is refreshed, not just its first entry. This
        // UserMoney is the controller's list of labels, not the prefs key of the coins.
        for (const char* name : {"Coins", "Coins Too"}) {
            engine::GameObject* label = menu.scene()->create_object(name);
            controller->UserMoney.push_back(label->add_component<engine::Text>());
        }
    });
    ASSERT_TRUE(click("/Panel/CarButtons/Car2"));
    ASSERT_TRUE(click("/Panel/Buy"));
    // 5000 coins less car 2's price of 3000. The test never writes to the labels, so the new text
    // has to come from the purchase.
    EXPECT_EQ(component<engine::Text>("/Coins")->text(), "2000");
    EXPECT_EQ(component<engine::Text>("/Coins Too")->text(), "2000");
}

TEST_F(Showroom, APurchaseSurvivesARestartWhileTheChosenCarDoesNot) {
    prefs().set_int(PrefKeys::UserMoney, 7000);
    open();
    ASSERT_TRUE(click("/Panel/CarButtons/Car3"));
    ASSERT_TRUE(click("/Panel/Buy"));
    ASSERT_EQ(PlayerSelectionController::currentPlayer, 3);
    // The purchase is not flushed: quitting keeps it all the same.
    app().quit();
    {
        // A second store opened on the same save file sees what reached the disk, not what the
        // running game holds in memory. 7000 coins less 6000 for car 3 leave 1000.
        engine::Prefs after_restart(save.path());
        EXPECT_EQ(after_restart.get_int(PrefKeys::UserMoney), 1000);
        EXPECT_EQ(after_restart.get_int(kCarNames[3]), 1);
        EXPECT_EQ(after_restart.get_int(PrefKeys::CurrentPlayer), 3);
    }
    // A new run starts at car 0 and the showroom does not read the stored car back.
    PlayerSelectionController::currentPlayer = 0;
    // The current car is static and outlives a scene, so it had to be set to 0 by hand to imitate
    // a new process. The stored 3 is still there when this scene starts.
    open();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
    EXPECT_TRUE(active("/Cars/Car0"));
    EXPECT_FALSE(active("/Cars/Car3"));
    // The start does more than ignore the stored 3: it writes 0 over it.
    EXPECT_EQ(prefs().get_int(PrefKeys::CurrentPlayer), 0);
}

TEST_F(Showroom, EveryShowroomStartGoesBackToCarZero) {
    // Car 3 has to be owned here, because leaving on a car that is not owned would switch back to
    // the last owned one shown and the check after leave_scene() would see car 0.
    prefs().set_int(kCarNames[3], 1);
    open();
    ASSERT_TRUE(click("/Panel/CarButtons/Car3"));
    // The chosen car is the car of the levels that follow.
    leave_scene();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 3);
    open();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
    EXPECT_TRUE(active("/Cars/Car0"));
    EXPECT_FALSE(active("/Cars/Car3"));
    EXPECT_TRUE(marked(0));
}

TEST_F(Showroom, TheArrowsStepThroughTheCarsAndStopAtTheEnds) {
    open();
    // Prev at car 0 and Next at the last car change nothing, not even the stored car.
    prefs().set_int(PrefKeys::CurrentPlayer, 42);
    // With 42 in the store, which is no car's index, even a write of the unchanged car would show.
    // The play count does the same for a needless refill of the bars.
    const int32_t plays_at_start = plays("Grip");
    // Called directly, because the button is disabled at car 0 and would never reach the method's
    // own end check.
    showroom->Prev();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
    EXPECT_EQ(prefs().get_int(PrefKeys::CurrentPlayer), 42);
    EXPECT_EQ(plays("Grip"), plays_at_start);
    // The player cannot press Prev there.
    EXPECT_FALSE(usable("/Panel/Prev"));
    EXPECT_FALSE(button("/Panel/Prev").click());

    for (int k = 1; k < 5; ++k) {
        ASSERT_TRUE(click("/Panel/Next"));
        EXPECT_EQ(PlayerSelectionController::currentPlayer, k);
        EXPECT_TRUE(car(k)->active_self());
        EXPECT_TRUE(name_shown(k));
        // The name of the car just left must go off in the same step.
        EXPECT_FALSE(name_shown(k - 1));
    }
    EXPECT_FALSE(button("/Panel/Next").interactable());
    // The clicks on Next have overwritten the marker with car indices, so it is planted again
    // before the check at this end.
    prefs().set_int(PrefKeys::CurrentPlayer, 42);
    const int32_t plays_at_end = plays("Grip");
    showroom->Next();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 4);
    EXPECT_EQ(prefs().get_int(PrefKeys::CurrentPlayer), 42);
    EXPECT_EQ(plays("Grip"), plays_at_end);

    ASSERT_TRUE(click("/Panel/Prev"));
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 3);
    EXPECT_TRUE(marked(3));
    EXPECT_TRUE(button("/Panel/Next").interactable());
    // 0.8 is car 3's Speed, so the step back refills the bars too.
    EXPECT_FLOAT_EQ(fill("Speed"), 0.8f);

    // Fewer cars in content: Next stops at the last one there is.
    open([](PlayerSelectionController& c) { c.players.resize(3); });
    // The reopened showroom starts at car 0 with three cars: two calls reach car 2 and the other
    // two must change nothing.
    for (int k = 0; k < 4; ++k) showroom->Next();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 2);
}

TEST_F(Showroom, OnlyTheOwnedValueShowsPlay) {
    // Ownership is the exact value 1, not "non-zero" or "positive", so 2, -1, 3 and 1000 must
    // count as unowned just as 0 does.
    const int32_t values[] = {2, -1, 3, 1000, 0};
    for (int32_t value : values) {
        // Whichever buttons the car before left: an owned one's or a car for sale's.
        for (int before : {0, 2}) {
            SCOPED_TRACE(testing::Message() << value << " after car " << before);
            // Set before open() and again for each pass, so the start and the later click both
            // meet the odd value.
            prefs().set_int(kCarNames[1], value);
            open();
            ASSERT_TRUE(click("/Panel/CarButtons/Car" + std::to_string(before)));
            ASSERT_TRUE(click("/Panel/CarButtons/Car1"));
            EXPECT_FALSE(active("/Panel/Play"));
            EXPECT_TRUE(active("/Panel/Buy"));
            EXPECT_TRUE(car(1)->active_self());
        }
    }
    // Such a car is for sale like any other.
    prefs().set_int(PrefKeys::UserMoney, 1500);
    // The loop ended with car 1 on show and its key at 0, so this buys car 1 for exactly its 1500
    // coins.
    ASSERT_TRUE(click("/Panel/Buy"));
    EXPECT_EQ(prefs().get_int(kCarNames[1]), 1);
    EXPECT_TRUE(active("/Panel/Play"));
    EXPECT_FALSE(active("/Panel/Buy"));
}

TEST_F(Showroom, LeavingOnACarNotOwnedGoesBackToTheLastOwnedCarShown) {
    prefs().set_int(kCarNames[2], 1);
    // A stored 2 is not ownership, so car 3 is for sale and must not be taken as the car to go
    // back to.
    prefs().set_int(kCarNames[3], 2);
    open();
    // The owned car 2, then cars for sale.
    ASSERT_TRUE(click("/Panel/CarButtons/Car2"));
    // Two cars for sale in a row, so going back one step would give car 4; the showroom has to
    // remember car 2 across both.
    ASSERT_TRUE(click("/Panel/CarButtons/Car4"));
    ASSERT_TRUE(click("/Panel/CarButtons/Car3"));
    showroom->LeaveShowroom();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 2);
    EXPECT_TRUE(car(2)->active_self());
    EXPECT_FALSE(car(3)->active_self());
    EXPECT_TRUE(active("/Panel/Play"));
    EXPECT_TRUE(marked(2));

    // Leaving on an owned car keeps it.
    showroom->LeaveShowroom();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 2);

    // A car bought counts as shown owned.
    prefs().set_int(PrefKeys::UserMoney, 9000);
    ASSERT_TRUE(click("/Panel/CarButtons/Car4"));
    ASSERT_TRUE(click("/Panel/Buy"));
    // Car 4 became owned while already on show, with no new switch to it, so the purchase itself
    // has to record it as the last owned car.
    ASSERT_TRUE(click("/Panel/CarButtons/Car1"));
    showroom->LeaveShowroom();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 4);

    // However the menu is left, the levels after it get an owned car: here
    // car 0, the only one shown owned on this visit.
    open();
    ASSERT_TRUE(click("/Panel/CarButtons/Car3"));
    // LeaveShowroom() is not called here; the scene change alone has to bring the owned car back.
    // Cars 2 and 4 are owned in the store, but the memory of shown cars starts anew with each
    // open().
    leave_scene();
    EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(Showroom, TheEffectHidesOneSecondOfGameTimeAfterASwitch) {
    open();
    // The start shows car 0 with the effect as well, so its hide is run out first and cannot cut
    // into the timing below.
    run(1.1);
    EXPECT_FALSE(active("/Vfx"));
    ASSERT_TRUE(click("/Panel/CarButtons/Car2"));
    EXPECT_TRUE(active("/Vfx"));
    // 0.9 s is still inside the second and 0.9 + 0.2 = 1.1 s is past it, which brackets the hide
    // without relying on an exact frame.
    run(0.9);
    EXPECT_TRUE(active("/Vfx"));
    run(0.2);
    EXPECT_FALSE(active("/Vfx"));

    // Quick switches: the first pending hide also ends the later car's effect.
    ASSERT_TRUE(click("/Panel/CarButtons/Car3"));
    // Car 3's hide falls due at 1.0 s. Car 4 comes at 0.5 s and the check at 1.1 s, when car 4's
    // effect has had only 0.6 s.
    run(0.5);
    ASSERT_TRUE(click("/Panel/CarButtons/Car4"));
    run(0.6);
    EXPECT_FALSE(active("/Vfx"));

    // Paused game time holds the hide.
    ASSERT_TRUE(click("/Panel/CarButtons/Car1"));
    engine::Time::set_time_scale(0);
    run(2);
    EXPECT_TRUE(active("/Vfx"));
    // The scale is global, so it must go back to 1 for the hide to run and for whatever follows.
    engine::Time::set_time_scale(1);
    run(1.1);
    EXPECT_FALSE(active("/Vfx"));
}

TEST_F(Showroom, TheShownCarLosesItsThreeRuleComponents) {
    open([](PlayerSelectionController& c) {
        // Cars 0 to 2 get the components before the scene goes live, so car 0 already has them
        // when the start shows it.
        for (int k = 0; k < 3; ++k) {
            engine::GameObject& car = *c.players[static_cast<size_t>(k)];
            for (const char* rule : kRules) {
                const engine::ClassInfo* type = engine::TypeRegistry::instance().find(rule);
                // A failed assert here leaves only the lambda, not the test; the lambda has to
                // return void for it to compile.
                ASSERT_NE(type, nullptr) << rule;
                car.add_component(*type);
            }
        }
    });
    // Goes straight from car 0 to car 2, so that car 1 keeps its components and proves that
    // showing a car is what removes them.
    ASSERT_TRUE(click("/Panel/CarButtons/Car2"));
    for (const char* rule : kRules) {
        SCOPED_TRACE(rule);
        EXPECT_EQ(rule_on(*car(0), rule), nullptr) << "car 0 is shown first";
        EXPECT_EQ(rule_on(*car(2), rule), nullptr);
        EXPECT_NE(rule_on(*car(1), rule), nullptr) << "car 1 was never shown";
    }
}

TEST_F(Showroom, AShortListOrABadIndexIsOneErrorAndNoCrash) {
    using Configure = std::function<void(PlayerSelectionController&)>;
    // One kind of broken content or bad index: `configure` spoils the lists before the scene goes
    // live, `act` provokes the error, and `then` checks what must still work. An empty `configure`
    // leaves the content as it is.
    struct Row {
        const char* what;
        Configure configure;
        std::function<void()> act;
        const char* error;
        std::function<void()> then;
    };
    // The lambdas capture `this` and read `showroom` when they run, so each uses the controller of
    // its own row's open() although the table is built before any scene.
    const Row rows[] = {
        {"stats shorter than the bars",
         [](PlayerSelectionController& c) { c._CarStats[1].Stats = {0.3f}; },
         [this] { showroom->onbuttons(1); }, "car 1 has 1 Stats values for its 3 bars",
         [this] {
             // The one value given is used, and the bars without a value keep what they showed
             // before.
             EXPECT_FLOAT_EQ(fill("Speed"), 0.3f);
             EXPECT_FLOAT_EQ(fill("Grip"), 0.5f) << "kept from car 0";
         }},
        {"fewer tweens than bars", [](PlayerSelectionController& c) { c.Fillbar.resize(2); },
         [this] { showroom->onbuttons(2); }, "Fillbar has 2 tweens for car 2's 3 bars",
         [this] {
             // The third bar has no tween in the list to restart, yet it is still filled with car
             // 2's Brake value of 0.7.
             EXPECT_EQ(plays("Brake"), 1) << "only played when enabled";
             EXPECT_FLOAT_EQ(fill("Brake"), 0.7f);
         }},
        {"fewer stats records than cars",
         [](PlayerSelectionController& c) { c._CarStats.resize(3); },
         [this] { showroom->onbuttons(4); }, "there is no _CarStats entry for car 4",
         [this] { EXPECT_TRUE(car(4)->active_self()); }},
        {"fewer prices than cars", [](PlayerSelectionController& c) { c.CarPrice.resize(3); },
         [this] {
             // The loop sets the coins to 0 before open(), so a row that tries to buy brings its
             // own money. With 100000 coins, only the missing price can stop this purchase.
             prefs().set_int(PrefKeys::UserMoney, 100000);
             showroom->onbuttons(4);
             showroom->PurchaseTruck();
         },
         "there is no CarPrice entry for car 4",
         [this] {
             EXPECT_EQ(coins(), 100000);
             EXPECT_FALSE(prefs().has_key(kCarNames[4]));
         }},
        {"fewer name labels than cars", [](PlayerSelectionController& c) { c.names.resize(3); },
         [this] { showroom->onbuttons(1); }, "names has 3 labels for the 5 cars",
         [this] { EXPECT_TRUE(name_shown(1)); }},
        {"fewer car buttons than cars",
         [](PlayerSelectionController& c) { c.car_buttons.resize(2); },
         [this] { showroom->onbuttons(3); }, "car_buttons has 2 entries for the 5 cars",
         [this] {
             // With car 3 on show, the two buttons that remain must both lose their marks, car 0's
             // from the start included.
             EXPECT_FALSE(marked(0));
             EXPECT_FALSE(marked(1));
         }},
        {"a car button without a mark",
         [](PlayerSelectionController& c) { c.car_buttons[2] = &c.CarPriceText->game_object(); },
         [this] { showroom->onbuttons(2); }, "/Panel/Price has no child to mark the selected car",
         [this] { EXPECT_FALSE(marked(0)); }},
        {"a car the showroom does not have",
         {},
         [this] { showroom->onbuttons(7); },
         "onbuttons on /Menu: there is no car 7 (players has 5)",
         [this] {
             // The bad index is turned down before anything changes, so car 0 stays both current
             // and visible.
             EXPECT_EQ(PlayerSelectionController::currentPlayer, 0);
             EXPECT_TRUE(car(0)->active_self());
         }},
        {"a current car out of range",
         {},
         [this] {
             // Written straight to the static, past the check in onbuttons, so each method meets
             // it alone. Next leaves 7 as it is and Prev takes one off, which gives the 6 expected
             // below.
             PlayerSelectionController::currentPlayer = 7;
             showroom->barr();
             showroom->buttons();
             showroom->PurchaseTruck();
             showroom->Next();
             showroom->Prev();
         },
         "there is no _CarStats entry for car 7",
         [] { EXPECT_EQ(PlayerSelectionController::currentPlayer, 6); }},
        {"a negative price", [](PlayerSelectionController& c) { c.CarPrice[1] = -500; },
         [this] {
             // Taking away -500 would add 500 coins, and 2147483600 + 500 is past the int32 limit
             // of 2147483647. The purchase must be refused before that sum is made.
             prefs().set_int(PrefKeys::UserMoney, 2147483600);
             showroom->onbuttons(1);
             showroom->PurchaseTruck();
         },
         "car 1 has the negative price -500",
         [this] {
             EXPECT_EQ(coins(), 2147483600);
             EXPECT_FALSE(prefs().has_key(kCarNames[1]));
         }},
        {"an unset play button", [](PlayerSelectionController& c) { c.PlayButton = nullptr; },
         [this] { showroom->onbuttons(1); },
         "PlayerSelectionController on /Menu: PlayButton is not set",
         [this] { EXPECT_TRUE(active("/Panel/Buy")); }},
        {"a purchase sound without a source",
         [](PlayerSelectionController& c) { c.soundpurchase = c.vfx_car; },
         [this] {
             prefs().set_int(PrefKeys::UserMoney, 1500);
             showroom->onbuttons(1);
             showroom->PurchaseTruck();
         },
         "soundpurchase /Vfx has no AudioSource",
         [this] {
             // The missing sound is reported, but the car is still handed over.
             EXPECT_EQ(prefs().get_int(kCarNames[1]), 1);
             EXPECT_TRUE(active("/Panel/Play"));
         }},
    };
    // Ownership keys are not reset between rows. The row that buys car 1 therefore stands last,
    // after those that need car 1 unowned.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        prefs().set_int(PrefKeys::UserMoney, 0);
        log.clear();
        open(row.configure);
        row.act();
        EXPECT_TRUE(log.has(LogLevel::Error, row.error))
            << "errors: " << log.count(LogLevel::Error);
        row.then();
    }
}

TEST_F(Showroom, BadOwnershipKeysAreReportedAndNeverReadOrWritten) {
    // A car given an unusable ownership key, and the part of the error that names the reason.
    struct Row {
        int bad_car;
        const char* key;
        const char* error;
    };
    const Row rows[] = {
        {1, "", "CarPrefName[1] \"\" is empty"},
        {2, "UserMoney", "CarPrefName[2] \"UserMoney\" is one of the game's own keys"},
        {3, "Car3", "CarPrefName[3] \"Car3\" is one of the game's own keys"},
        {4, "Comet", "CarPrefName[4] \"Comet\" is also the key of car 1"},
        {0, "claim", "CarPrefName[0] \"claim\" is one of the game's own keys"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        log.clear();
        prefs().set_int(PrefKeys::UserMoney, 100000);
        // The coins' key is the one bad key whose value is meant to change.
        const bool watched = *row.key && std::string(row.key) != PrefKeys::UserMoney;
        // A known 0 is planted so that a stray ownership write, which would store 1, can be seen.
        if (watched) prefs().set_int(row.key, 0);
        open([&](PlayerSelectionController& c) {
            c.CarPrefName[static_cast<size_t>(row.bad_car)] = row.key;
        });
        EXPECT_TRUE(log.has(LogLevel::Error, row.error));
        EXPECT_TRUE(log.has(LogLevel::Error, "car " + std::to_string(row.bad_car) +
                                                 "'s ownership is neither read nor written"));
        if (watched) {
            // This matters most for car 0, whose key the start normally sets to 1; under the key
            // "claim" that write must not happen.
            EXPECT_EQ(prefs().get_int(row.key), 0) << "written at start";
        }
        // Car 0 is left out because open() has already put it on show, and the button checks are
        // meant for a car switched to afterwards.
        if (row.bad_car != 0) {
            // Not read: the car can be neither played nor bought, whatever car 0 showed.
            showroom->onbuttons(row.bad_car);
            EXPECT_FALSE(active("/Panel/Play"));
            EXPECT_FALSE(active("/Panel/Buy"));
        }
        // Clears the errors of the start, so the one looked for below can come only from the
        // purchase.
        log.clear();
        showroom->PurchaseTruck();
        EXPECT_EQ(coins(), 100000) << "paid without a car";
        if (watched) {
            EXPECT_EQ(prefs().get_int(row.key), 0) << "written by the purchase";
        }
        EXPECT_TRUE(log.has(LogLevel::Error, "has no usable ownership key; it cannot be bought"));
        // The refusal is about the key, not the money: 100000 coins cover any of the prices.
        EXPECT_FALSE(log.has("Not able To Buy"));
    }
    // A duplicate makes both of its cars unusable.
    log.clear();
    open([](PlayerSelectionController& c) { c.CarPrefName[3] = "Comet"; });
    EXPECT_TRUE(log.has(LogLevel::Error, "CarPrefName[1] \"Comet\" is also the key of car 3"));
    EXPECT_TRUE(log.has(LogLevel::Error, "CarPrefName[3] \"Comet\" is also the key of car 1"));
    // Exactly two, one for each car in the clash; the other three cars raise none.
    EXPECT_EQ(log.count(LogLevel::Error), 2);
}

}  // namespace showroom_test
