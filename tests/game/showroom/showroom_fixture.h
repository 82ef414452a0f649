#pragma once
// The showroom scene of Showroom.json (five cars, three stat bars, the buy,
// play and arrow buttons, one car button each) inside a headless
// Application ticked at 1/60 s, on a fresh store.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/app/headless_platform.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/ABC.h"
#include "game/shell/MenuController.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/showroom_types.h"
#include "packages/tween/tween.h"
#include "packages/tween/tween_types.h"
#include "tests/support/game_test_app.h"

namespace showroom_fixture {

inline const char* const kCarNames[] = {"Falcon", "Comet", "Vega", "Orion", "Nova"};
inline const int32_t kPrices[] = {0, 1500, 3000, 6000, 9000};
inline const char* const kBars[] = {"Speed", "Grip", "Brake"};

using gametest::app_options;

inline std::string scene_text() {
    std::ifstream in(std::filesystem::path(CARGAME_SOURCE_DIR) /
                     "tests/game/showroom/Showroom.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShowroomScene : public ::testing::Test {
  protected:
    ShowroomScene() {
        tween::register_types();
        register_showroom_types();
        // As at launch: the current car is 0 until the showroom sets it.
        PlayerSelectionController::currentPlayer = 0;
        MenuController::_instance = nullptr;
        ABC::instance = nullptr;
    }

    // Builds the showroom; `configure` changes the controller as content
    // would, before the scene goes live; then one frame starts it.
    PlayerSelectionController& open(
        const std::function<void(PlayerSelectionController&)>& configure = {}) {
        std::unique_ptr<engine::Scene> scene =
            app.content().build_scene_from_text("Showroom", scene_text());
        if (!scene) throw std::runtime_error("Showroom.json does not build");
        showroom = scene->find_path("/Menu")->get_component<PlayerSelectionController>();
        if (configure) configure(*showroom);
        app.world().activate_scene(std::move(scene));
        app.tick(app.frame_step());
        return *showroom;
    }

    void run(double seconds) { app.run_for(seconds); }
    void frame() { app.tick(app.frame_step()); }

    engine::GameObject* object(const std::string& path) {
        engine::GameObject* o = app.world().find_path(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o;
    }
    bool active(const std::string& path) {
        engine::GameObject* o = object(path);
        return o && o->active_self();
    }
    engine::GameObject* car(int car) { return object("/Cars/Car" + std::to_string(car)); }
    bool marked(int car) {
        return active("/Panel/CarButtons/Car" + std::to_string(car) + "/Selected");
    }
    bool name_shown(int car) { return active(std::string("/Panel/Names/") + kCarNames[car]); }
    engine::Button& button(const std::string& path) {
        return *object(path)->get_component<engine::Button>();
    }
    bool click(const std::string& path) { return button(path).click(); }
    std::string price_text() {
        return object("/Panel/Price")->get_component<engine::Text>()->text();
    }
    float fill(const char* bar) {
        return object(std::string("/Panel/Stats/") + bar)
            ->get_component<engine::Image>()
            ->fill_amount();
    }
    int32_t plays(const char* bar) {
        return object(std::string("/Panel/Stats/") + bar)
            ->get_component<tween::Tween>()
            ->play_count();
    }
    int32_t purchase_sounds() {
        return object("/PurchaseSound")->get_component<engine::AudioSource>()->play_count();
    }

    static engine::Prefs& prefs() { return engine::Prefs::current(); }
    static int32_t coins() { return prefs().get_int(PrefKeys::UserMoney); }

    engine::LogCapture log;
    cargame::TempFolder save{"cargame-showroom-test-"};
    engine::Application app{app_options(save.path()), std::make_unique<engine::HeadlessPlatform>()};
    PlayerSelectionController* showroom = nullptr;
};

}  // namespace showroom_fixture
