// The shop's purchase notifications: who hears them, and in which order
// against the buy button going away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/customise/MyActions.h"
#include "game/customise/T_Shop.h"
#include "game/customise/VehicleSelect.h"
#include "tests/support/game_scene.h"

namespace {

class ShopNotifications : public gametest::GameScene {
  protected:
    void SetUp() override {
        load("Customise Fixture");
        MyActions::PurchaseSuccess.add([this] { heard.push_back(success_seen()); });
        MyActions::PurchaseFail.add([this] { heard.push_back("fail"); });
    }

    // What the listener saw of the item's buy button when told.
    std::string success_seen() {
        // The text is made while the listener runs, so it records the button as it stood at the
        // moment of the announcement.
        return "success, buy button " + std::string(active(item + "/Buy") ? "shown" : "hidden");
    }

    // The item must be set before the purchase, because the success listener looks up that item's
    // button during BuyItem. The button is shown again first, so a hidden one is the purchase's
    // doing.
    void buy(const std::string& path, int32_t balance) {
        item = path;
        prefs().set_int("TotalScore", balance);
        set_active(path + "/Buy", true);
        component<T_Shop>(path)->BuyItem();
    }

    std::string item;
    std::vector<std::string> heard;
};

TEST_F(ShopNotifications, RimsAreAnnouncedBeforeTheirButtonGoesAndTheRestAfter) {
    buy("/Items/Rim5Car2", 1000);
    buy("/Items/Color3Car1", 1000);
    buy("/Items/Texture1Car0", 1000);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"success, buy button shown", "success, buy button hidden",
                                        "success, buy button hidden"}));
}

TEST_F(ShopNotifications, RefusalsAndCarsAreAnnouncedToo) {
    buy("/Items/Rim5Car2", 0);
    auto* stand = component<VehicleSelect>("/Stand");
    // The balance of 0 from the refused rim is still stored here, so the first BuyCar is refused
    // too; with 500 the same car is sold.
    stand->SelectCar(2);
    stand->BuyCar();
    prefs().set_int("TotalScore", 500);
    stand->BuyCar();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], "fail");
    EXPECT_EQ(heard[1], "fail");
    // Only the start of the text is compared: the item still names the rim, so the button part
    // says nothing about the car.
    EXPECT_EQ(heard[2].rfind("success", 0), 0u);
}

}  // namespace
