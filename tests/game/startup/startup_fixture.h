#pragma once
// The game as it launches, headless at the fixed 1/60 s frame step, on the
// shipped content plus the test fixtures, with a fresh simulated ad network
// and a save folder of its own. relaunch() starts the game again on the same
// save folder, as a player opening it a second time.
//
// The main menu is another part of the game with tests of its own: here an
// empty scene named "MainMenu" stands in for it, so the chain's end is
// checked without the menu's content.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/app/headless_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/BannerAds.h"
#include "game/ads/CallAds.h"
#include "game/shell/startup_types.h"
#include "packages/adnet/ad_network.h"
#include "tests/support/game_test_app.h"

namespace startup_fixture {

inline constexpr double kFrame = 1.0 / 60;
inline const char* const kMenuScene = "MainMenu";

class Game : public ::testing::Test {
  protected:
    Game() {
        cargame::register_game_types();
        register_startup_types();
        engine::Log::set_print(false);
        launch();
    }
    ~Game() override {
        app.reset();
        reset_services();
        engine::Log::set_print(true);
    }

    void relaunch() { launch(); }

    static void reset_services() { gametest::reset_ads(); }

    engine::World& world() { return app->world(); }
    std::string scene_name() { return world().active_scene().name(); }
    static double game_time() { return engine::Time::time(); }

    void run(double seconds) { app->run_for(seconds); }
    void frame() { app->tick(app->frame_step()); }
    // Frames until `done` holds; false after `seconds` of real time without.
    bool run_until(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += app->frame_step()) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool run_until_scene(const std::string& name, double seconds) {
        return run_until([&] { return scene_name() == name; }, seconds);
    }

    // A direct load; after the frame it is live and its components have started.
    void load(const std::string& name) {
        world().scenes().load_scene(name);
        frame();
        ASSERT_EQ(scene_name(), name);
    }
    // From the start-up scene to the splash, the ad components kept alive.
    void boot_to_splash() {
        app->boot();
        ASSERT_TRUE(run_until_scene("Splash", 10));
    }

    // The errors logged so far, one a line, for failure messages.
    std::string errors() const {
        std::string all;
        for (const std::string& line : log.texts(engine::LogLevel::Error)) all += line + "\n";
        return all;
    }

    engine::GameObject* object(const std::string& path) { return world().find_path(path); }
    bool active(const std::string& path) {
        engine::GameObject* o = object(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->active_self();
    }
    template <class T>
    T* component(const std::string& path) {
        engine::GameObject* o = object(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<T>() : nullptr;
    }
    // Presses a button as the player would: only one that can be pressed.
    void click(const std::string& path) {
        engine::Button* button = component<engine::Button>(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->can_click()) << path;
        button->click();
    }

    engine::LogCapture log;
    cargame::TempFolder save{"cargame-startup-test-"};
    std::unique_ptr<engine::Application> app;

  private:
    void launch() {
        app.reset();
        reset_services();
        app = std::make_unique<engine::Application>(gametest::app_options(save.path()),
                                                    std::make_unique<engine::HeadlessPlatform>());
        ASSERT_TRUE(app->load_content());
        engine::SceneSource content = app->content().source();
        world().scenes().set_source([content](const std::string& name) {
            if (name == kMenuScene) return std::make_unique<engine::Scene>(name);
            return content(name);
        });
    }
};

}  // namespace startup_fixture
