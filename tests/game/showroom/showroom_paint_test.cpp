// The showroom's cars in the shipped main menu, each in its own paint: a
// fresh store shows every car in its factory colour (five cars, five
// colours), and a colour stored for one car shows on that car alone. The
// materials are shared assets, so what the showroom draws is each car's own
// material as the colour components painted it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/customise/Set_Color.h"
#include "game/customise/Set_Windows_Color_set.h"
#include "game/customise/set_rims_colors.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "tests/support/game_scene.h"

namespace {

constexpr int kCars = 5;

class ShowroomPaint : public gametest::GameScene {
  protected:
    void open() {
        prefs().set_int(PrefKeys::claim, 1);
        load("MainMenu");
        body_ = component<Set_Color>("/Car Looks");
        rims_ = component<set_rims_colors>("/Car Looks");
        windows_ = component<Set_Windows_Color_set>("/Car Looks");
        ASSERT_TRUE(body_ && rims_ && windows_);
    }

    // The materials the showroom draws car `car` with, checked to be that
    // car's own (the colour components' entry for it).
    struct Look {
        engine::Color body, windows, rims;
    };
    Look look(int car) {
        const std::string path = "/Showroom/Cars/Car" + std::to_string(car);
        const auto& shell = component<engine::MeshRenderer>(path + "/Body")->materials();
        const auto& wheel =
            component<engine::MeshRenderer>(path + "/Wheels/FrontLeft")->materials();
        const auto own = static_cast<size_t>(car);
        EXPECT_EQ(shell[0], body_->Met[own]) << "car " << car << "'s body";
        EXPECT_EQ(shell[1], windows_->Met[own]) << "car " << car << "'s windows";
        EXPECT_EQ(wheel[1], rims_->Met[own]) << "car " << car << "'s rims";
        return {shell[0]->color(), shell[1]->color(), wheel[1]->color()};
    }

    static engine::Color colour(const CarColorPart& part, int32_t index) {
        return part.Colors[static_cast<size_t>(index)];
    }
    engine::Color factory_body(int car) const {
        return colour(*body_, body_->factory[static_cast<size_t>(car)]);
    }

    Set_Color* body_ = nullptr;
    set_rims_colors* rims_ = nullptr;
    Set_Windows_Color_set* windows_ = nullptr;
};

TEST_F(ShowroomPaint, AFreshStoreShowsEachCarInItsOwnFactoryPaint) {
    open();
    std::set<std::tuple<float, float, float>> bodies;
    for (int car = 0; car < kCars; ++car) {
        const Look seen = look(car);
        EXPECT_EQ(seen.body, factory_body(car)) << "car " << car;
        EXPECT_EQ(seen.rims, colour(*rims_, 0)) << "car " << car;
        EXPECT_EQ(seen.windows, colour(*windows_, 0)) << "car " << car;
        bodies.insert({seen.body.r, seen.body.g, seen.body.b});
    }
    EXPECT_EQ(bodies.size(), static_cast<size_t>(kCars));
    EXPECT_EQ(errors(), "");

    // A factory colour outside the palette is the scene's mistake: said once,
    // and the car shows colour 0; a car past the list takes colour 0 too.
    body_->factory[3] = 99;
    body_->factory.resize(4);
    call_op(*body_, "InitializeColors");
    EXPECT_NE(errors().find("the factory colour 99 of car 3 is not in the palette"),
              std::string::npos)
        << errors();
    EXPECT_EQ(look(3).body, colour(*body_, 0));
    EXPECT_EQ(look(4).body, colour(*body_, 0));
    EXPECT_EQ(look(1).body, factory_body(1));
}

TEST_F(ShowroomPaint, EachCarShowsTheColoursStoredForItAlone) {
    prefs().set_int(PrefKeys::color(1), 2);
    prefs().set_int(PrefKeys::color(4), 0);
    prefs().set_int(PrefKeys::Rims_color(3), 4);
    prefs().set_int(PrefKeys::Windows_color(4), 2);
    open();
    EXPECT_EQ(look(1).body, colour(*body_, 2));
    EXPECT_EQ(look(4).body, colour(*body_, 0));
    EXPECT_EQ(look(3).rims, colour(*rims_, 4));
    EXPECT_EQ(look(4).windows, colour(*windows_, 2));
    for (int car : {0, 2, 3}) EXPECT_EQ(look(car).body, factory_body(car)) << "car " << car;
    EXPECT_EQ(look(1).rims, colour(*rims_, 0));
    EXPECT_EQ(look(3).windows, colour(*windows_, 0));

    // Painting the car on show in the garage changes that car and no other.
    PlayerSelectionController::currentPlayer = 2;
    set_active("/Menu Canvas/GaragePanel", true);
    click("/Menu Canvas/GaragePanel/Body/Colour9");
    EXPECT_EQ(look(2).body, colour(*body_, 9));
    EXPECT_EQ(prefs().get_int(PrefKeys::color(2)), 9);
    EXPECT_EQ(look(1).body, colour(*body_, 2));
    EXPECT_EQ(look(0).body, factory_body(0));
}

}  // namespace
