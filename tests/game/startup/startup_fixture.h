#pragma once
// The game as it launches, over the shared game-scene base, with the log's
// printing off (the ad network is chatty). relaunch() starts the game again
// on the same save folder, as a player opening it a second time.
//
// The main menu is another part of the game with tests of its own: here an
// empty scene named "MainMenu" stands in for it, so the chain's end is
// checked without the menu's content.

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "packages/adnet/ad_network.h"
#include "tests/support/game_scene.h"

namespace startup_fixture {

inline const char* const kMenuScene = "MainMenu";

class Game : public gametest::GameScene {
  protected:
    Game() {
        engine::Log::set_print(false);
        stand_in_for_the_menu();
    }
    ~Game() override { engine::Log::set_print(true); }

    void relaunch() {
        GameScene::relaunch();
        stand_in_for_the_menu();
    }

    // From the start-up scene to the splash, the ad components kept alive.
    void boot_to_splash() {
        app().boot();
        ASSERT_TRUE(run_until_scene("Splash", 10));
    }

  private:
    void stand_in_for_the_menu() {
        engine::SceneSource content = app().content().source();
        world().scenes().set_source([content](const std::string& name) {
            if (name == kMenuScene) return std::make_unique<engine::Scene>(name);
            return content(name);
        });
    }
};

}  // namespace startup_fixture
