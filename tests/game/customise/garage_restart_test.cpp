// The looks chosen in the garage are the player's: they come back after the
// game is closed and opened again, on the car of a level.

#include <gtest/gtest.h>

#include <string>

#include "app/qa_console.h"
#include "engine/core/asset.h"
#include "engine/render/material.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "tests/support/game_scene.h"

namespace {

class GarageRestart : public gametest::GameScene {
  protected:
    // What a fresh process would have: the materials as their files, not as
    // the last run painted them.
    static void forget_paint() {
        for (const char* part : {"body", "rims", "windows"})
            for (int car = 0; car < 5; ++car) {
                const std::string name = "car" + std::to_string(car) + "_" + part;
                auto* m = static_cast<engine::Material*>(
                    engine::AssetLibrary::instance().find("material", name));
                ASSERT_NE(m, nullptr) << name;
                m->set_color({1, 0, 1, 1});
                m->set_main_texture(engine::Resources::load<engine::Texture>("paint_dots"));
            }
    }
};

TEST_F(GarageRestart, TheLooksComeBackOnTheCarOfALevel) {
    ASSERT_EQ(run_script(R"(pref int claim 1
pref int TotalScore 300
load MainMenu
click /Menu Canvas/MainMenuPanel/Garage
click /Menu Canvas/PlayersPanel/NextCar
expect PlayerSelectionController::currentPlayer == 1
click /Menu Canvas/PlayersPanel/Shop
frames 1
click /Menu Canvas/ShopPanel/Cars/Car1
click /Menu Canvas/ShopPanel/Back
click /Menu Canvas/PlayersPanel/Paint
click /Menu Canvas/GaragePanel/Body/Colour5
click /Menu Canvas/GaragePanel/Rims/Colour6
click /Menu Canvas/GaragePanel/Windows/Colour3
click /Menu Canvas/GaragePanel/Plate/Up2
click /Menu Canvas/GaragePanel/Plate/Up2
click /Menu Canvas/GaragePanel/Plate/Down4
quit
)"),
              cargame::QaConsole::kPassed)
        << console_output();
    // The shop sold car 1 a pattern: it is worn under the garage's paint.
    prefs().set_int("1Texture2", 3);
    prefs().set_int("1TextureID", 2);
    prefs().save();

    relaunch();
    forget_paint();
    // The car is chosen again in each run; the level shows only that one.
    ASSERT_EQ(run_script(R"(pref int CurrentLevelDriving_car 0
set PlayerSelectionController::currentPlayer 1
load Driving
expect Set_Color.Met[1].color == [0.95, 0.75, 0.05, 1]
expect set_rims_colors.Met[1].color == [0.8, 0.1, 0.1, 1]
expect Set_Windows_Color_set.Met[1].color == [0.1, 0.25, 0.5, 0.75]
expect Set_Color.Met[1].main_texture == "paint_flames"
expect set_rims_colors.Met[1].main_texture == "rim_design_0"
expect Set_Color.Met[0].color == [0.8, 0.1, 0.12, 1]
expect obj(/Cars/Car1/Plates/Rear/Letters/L2).component[Text].text == "C"
expect obj(/Cars/Car1/Plates/Front/Letters/L4).component[Text].text == "Z"
expect obj(/Cars/Car1/Plates/Rear/Letters/L0).component[Text].text == "A"
)"),
              cargame::QaConsole::kPassed)
        << console_output();
}

TEST_F(GarageRestart, WhatTheCarWearsOfTheShopsItemsComesBack) {
    ASSERT_EQ(run_script(R"(pref int claim 1
pref int TotalScore 1000
load MainMenu
call MenuController.LoadPlayers
click /Menu Canvas/PlayersPanel/Shop
frames 1
click /Menu Canvas/ShopPanel/Customise
frames 1
click /Shop/Stand/Car0/Items/Ring5/Buy
click /Shop/Stand/Car0/Items/Ring3/Buy
click /Shop/Stand/Car0/Items/Txtures0/Buy
click /Shop/Stand/Car0/Items/Ring5
click /Shop/Stand/Car0/Items/PlainPaint
expect pref.int(TotalScore) == 250
quit
)"),
              cargame::QaConsole::kPassed)
        << console_output();

    relaunch();
    forget_paint();
    ASSERT_EQ(run_script(R"(pref int CurrentLevelDriving_car 0
load Driving
expect set_rims_colors.Met[0].main_texture == "rim_design_5"
expect Set_Color.Met[0].main_texture == null
expect set_rims_colors.Met[1].main_texture == "rim_design_0"
expect pref.int(TotalScore) == 250
)"),
              cargame::QaConsole::kPassed)
        << console_output();
}

}  // namespace
