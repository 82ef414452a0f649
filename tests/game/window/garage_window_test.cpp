// The garage in the window: the paint, rim and window colours chosen show on
// the car on show, the plate's letters stand on its plates, and the same car
// in a level wears them. The pictures are kept for looking at
// (screenshots/garage_*.png).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "tests/game/window/window_scene.h"

namespace {

using gametest::Rgb;
using gametest::WindowScene;

const std::string kGarage = "/Menu Canvas/GaragePanel";
const std::string kCar = "/Showroom/Cars/Car0";

class GarageWindow : public WindowScene {
  protected:
    void open_garage() {
        prefs().set_int(PrefKeys::claim, 1);
        load("MainMenu");
        draw_for(0.5);
        ASSERT_TRUE(click("/Menu Canvas/MainMenuPanel/Garage"));
        draw_for(0.5);
        // The showroom, with the ways into the paint shop and the shop.
        EXPECT_TRUE(rect_of("/Menu Canvas/PlayersPanel/Paint").has_value());
        EXPECT_TRUE(rect_of("/Menu Canvas/PlayersPanel/Shop").has_value());
        picture("garage_showroom");
        ASSERT_TRUE(click("/Menu Canvas/PlayersPanel/Paint"));
        draw_for(1.2);
    }

    void choose(const std::string& part, int colour) {
        ASSERT_TRUE(click(kGarage + "/" + part + "/Colour" + std::to_string(colour)));
        draw_for(2 * app().frame_step());
    }

    // Where a point of the car (in the car's own space) shows on screen.
    glm::vec2 on_car(const std::string& car, glm::vec3 local) {
        const std::optional<glm::vec2> at = on_screen(obj(car)->transform().position() + local);
        EXPECT_TRUE(at.has_value());
        return at.value_or(glm::vec2{0});
    }

    // The share of a box round `at` that a new choice changes.
    double changes(const std::string& part, int from, int to, glm::vec2 at, int half) {
        choose(part, from);
        const engine::GlImage before = picture("scratch");
        choose(part, to);
        return changed_share(before, picture("scratch"), at, half);
    }
};

TEST_F(GarageWindow, ChosenColoursAndPlateLettersShowOnTheCar) {
    ASSERT_TRUE(ready());
    open_garage();
    // The body's side, facing the showroom camera.
    const glm::vec2 side = on_car(kCar, {0.9f, 0.55f, -0.4f});
    choose("Body", 4);
    const Rgb blue = pixel(picture("garage_blue"), side);
    EXPECT_GT(blue.b, blue.r + 0.1f);
    choose("Body", 7);
    const Rgb orange = pixel(picture("garage_orange"), side);
    EXPECT_GT(orange.r, orange.b + 0.2f);

    // A front wheel's rim, and the windscreen.
    EXPECT_GT(changes("Rims", 3, 2, on_car(kCar, {0.92f, 0, 1.2f}), 5), 0.4);
    EXPECT_GT(changes("Windows", 1, 2, on_car(kCar, {0, 0.85f, 0.55f}), 6), 0.5);

    // The letters stand on the front plate: hiding them changes it.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(click(kGarage + "/Plate/Up0"));
    draw_for(0.1);
    const engine::GlImage plate = picture("garage_plate");
    expect_seen(kCar + "/Plates/Front/Letters", plate, 0.08);
}

TEST_F(GarageWindow, TheCarInALevelWearsTheGaragesChoices) {
    ASSERT_TRUE(ready());
    open_garage();
    choose("Body", 5);
    choose("Rims", 6);
    for (int k = 0; k < 6; ++k) ASSERT_TRUE(click(kGarage + "/Plate/Down" + std::to_string(k)));
    PlayerSelectionController::currentPlayer = 0;
    prefs().set_int(PrefKeys::CurrentLevelDriving_car, 0);
    load("Driving");
    draw_for(1.5);
    const engine::GlImage level = picture("garage_level_car");
    const Rgb yellow = pixel(level, on_car("/Cars/Car0", {0.3f, 0.7f, -1.0f}));
    EXPECT_GT(yellow.r, yellow.b + 0.2f);
    EXPECT_GT(yellow.g, yellow.b + 0.2f);
    expect_seen("/Cars/Car0/Plates/Rear/Letters", level, 0.08);
}

TEST_F(GarageWindow, TheShopShowsItsCarWithTheItemsTriedOnIt) {
    ASSERT_TRUE(ready());
    prefs().set_int(PrefKeys::TotalScore, 900);
    open_garage();
    ASSERT_TRUE(click(kGarage + "/Back"));
    ASSERT_TRUE(click("/Menu Canvas/PlayersPanel/Shop"));
    draw_for(0.2);
    ASSERT_TRUE(click("/Menu Canvas/ShopPanel/Customise"));
    draw_for(0.2);
    const std::string shop_car = "/Shop/Stand/Car0";
    const glm::vec2 side = on_car(shop_car, {-0.9f, 0.55f, -0.4f});
    const engine::GlImage plain = picture("garage_shop_plain");
    ASSERT_TRUE(click(shop_car + "/Items/Txtures3"));
    ASSERT_TRUE(click(shop_car + "/Items/Ring7"));
    draw_for(0.2);
    const engine::GlImage tried = picture("garage_shop_tried");
    // The checker pattern on the body, the seventh rims on the wheels.
    EXPECT_GT(changed_share(plain, tried, side, 12), 0.3);
    expect_seen(shop_car + "/Wheels/FrontLeft/Rim7", tried, 0.3);
    EXPECT_TRUE(rect_of(shop_car + "/Items/Ring7/Buy").has_value());
    EXPECT_TRUE(rect_of("/Menu Canvas/ShopPanel/Tokens/Amount").has_value());
}

}  // namespace
