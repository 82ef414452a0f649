#pragma once
// The showroom scene of Showroom.json (five cars, three stat bars, the buy,
// play and arrow buttons, one car button each) over the shared game-scene
// base, on a fresh store.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/MenuController.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "packages/tween/tween.h"
#include "tests/support/game_scene.h"

namespace showroom_fixture {

// The position is the car number; each name is both a label object and the store key for owning
// that car.
inline const char* const kCarNames[] = {"Falcon", "Comet", "Vega", "Orion", "Nova"};
inline const int32_t kPrices[] = {0, 1500, 3000, 6000, 9000};
// In the order of a car's stat values.
inline const char* const kBars[] = {"Speed", "Grip", "Brake"};

// A file that cannot be opened gives an empty string here, without an error.
inline std::string scene_text() {
    std::ifstream in(std::filesystem::path(CARGAME_SOURCE_DIR) /
                     "tests/game/showroom/Showroom.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShowroomScene : public gametest::GameScene {
  protected:
    // Builds the showroom; `configure` changes the controller as content
    // would, before the scene goes live; then one frame starts it.
    PlayerSelectionController& open(
        const std::function<void(PlayerSelectionController&)>& configure = {}) {
        std::unique_ptr<engine::Scene> scene =
            app().content().build_scene_from_text("Showroom", scene_text());
        // Throws, because the lines below use the scene at once.
        if (!scene) throw std::runtime_error("Showroom.json does not build");
        showroom = scene->find_path("/Menu")->get_component<PlayerSelectionController>();
        // Runs before the start, so the controller starts with the changed content.
        if (configure) configure(*showroom);
        go_live(std::move(scene));
        frame();
        return *showroom;
    }

    engine::GameObject* car(int car) {
        engine::GameObject* o = obj("/Cars/Car" + std::to_string(car));
        EXPECT_NE(o, nullptr) << "no car " << car;
        return o;
    }
    bool marked(int car) {
        return active("/Panel/CarButtons/Car" + std::to_string(car) + "/Selected");
    }
    bool name_shown(int car) { return active(std::string("/Panel/Names/") + kCarNames[car]); }
    engine::Button& button(const std::string& path) { return *component<engine::Button>(path); }
    std::string price_text() { return component<engine::Text>("/Panel/Price")->text(); }
    float fill(const char* bar) {
        return component<engine::Image>(std::string("/Panel/Stats/") + bar)->fill_amount();
    }
    int32_t plays(const char* bar) {
        return component<tween::Tween>(std::string("/Panel/Stats/") + bar)->play_count();
    }
    int32_t purchase_sounds() {
        return component<engine::AudioSource>("/PurchaseSound")->play_count();
    }
    int32_t coins() { return prefs().get_int(PrefKeys::UserMoney); }
    // Leaves the showroom's scene for an empty one, as opening a level does.
    void leave_scene() {
        world().scenes().load_scene("Empty");
        run(1);
        ASSERT_EQ(world().scenes().active_scene_name(), "Empty");
    }

    // Null until open(), which points it at the newest scene's controller.
    PlayerSelectionController* showroom = nullptr;
};

}  // namespace showroom_fixture
