#pragma once
// The base of the game's scene tests: every class of the game registered, a
// headless Application on a save folder of its own over the test fixtures
// and the shipped content, ticked at the fixed 1/60 s frame step, and the
// helpers the scene tests share: frames, objects and components by path,
// button presses as the player makes them, reflected fields and operations
// by name, and the QA console over the same application.
//
// The game's singletons are reset before the application starts and after
// it ends, so a test sees neither what an earlier test left nor what it
// leaves itself. Nothing runs a frame until the test asks.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "app/game_types.h"
#include "app/qa_finger.h"
#include "app/temp_folder.h"
#include "engine/app/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/core/value_type.h"
#include "engine/core/world.h"
#include "engine/platform/headless_platform.h"
#include "engine/ui/button.h"
#include "tests/support/game_test_app.h"
#include "tests/support/test_console.h"

namespace gametest {

class GameScene : public ::testing::Test {
  protected:
    // The frame step the application starts with, as the headless runner's.
    static constexpr double kFrame = 1.0 / 60;

    GameScene() {
        cargame::register_game_types();
        launch();
    }
    ~GameScene() override { shut_down(); }

    // Starts the game again on the same save folder, as a player opening it
    // a second time: a new Application and console, the singletons reset, no
    // frame run yet. References into the old application go stale.
    void relaunch() { launch(); }

    engine::Application& app() { return *app_; }
    engine::World& world() { return app_->world(); }
    engine::Prefs& prefs() { return app_->prefs(); }
    std::string scene_name() { return world().active_scene().name(); }
    static double game_time() { return engine::Time::time(); }

    // One frame of the current frame step.
    void frame() { app_->tick(app_->frame_step()); }
    // Frames covering that much real time.
    void run(double seconds) { app_->run_for(seconds); }
    // Frames until `done` holds; false when `limit` seconds of real time pass first.
    bool run_until(const std::function<bool()>& done, double limit) {
        for (double t = 0; t < limit; t += app_->frame_step()) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    bool run_until_scene(const std::string& name, double limit) {
        return run_until([&] { return scene_name() == name; }, limit);
    }

    // A direct load of a scene of the content; after its frame it is live
    // and its components have started.
    void load(const std::string& scene) {
        world().scenes().load_scene(scene);
        frame();
        ASSERT_EQ(scene_name(), scene) << errors();
    }
    // A scene built in code goes live (awake and on_enable now, start at the next frame).
    void go_live(std::unique_ptr<engine::Scene> scene) { world().activate_scene(std::move(scene)); }

    // An object by path (persistent ones under /persistent/), or null.
    engine::GameObject* obj(const std::string& path) { return world().find_path(path); }
    // The first component of that class on the object at `path`; a failure
    // when there is no such object.
    template <class T>
    T* component(const std::string& path) {
        engine::GameObject* o = obj(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        return o ? o->get_component<T>() : nullptr;
    }
    // The object's own active flag; a failure when there is no such object.
    bool active(const std::string& path) {
        engine::GameObject* o = obj(path);
        EXPECT_NE(o, nullptr) << "no object " << path;
        return o && o->active_self();
    }
    void set_active(const std::string& path, bool on) {
        engine::GameObject* o = obj(path);
        ASSERT_NE(o, nullptr) << "no object " << path;
        o->set_active(on);
    }
    // The button at `path` is interactable.
    bool usable(const std::string& path) {
        auto* button = component<engine::Button>(path);
        EXPECT_NE(button, nullptr) << path << " has no Button";
        return button && button->interactable();
    }
    // A tap of the player at the button's centre, through the pointer: a
    // button they cannot press (inactive, disabled, not interactable) or
    // cannot reach (something else takes the tap there) is refused with a
    // failure naming why. True when it was tapped.
    bool click(const std::string& path) {
        auto* button = component<engine::Button>(path);
        if (!button) {
            ADD_FAILURE() << path << " has no Button";
            return false;
        }
        if (!button->can_click()) {
            ADD_FAILURE() << path << " cannot be pressed";
            return false;
        }
        if (const std::string why = finger_.why_not(world(), *button); !why.empty()) {
            ADD_FAILURE() << why;
            return false;
        }
        finger_.tap(world(), *button);
        return true;
    }
    // A finger that comes down on the button at `path` and stays (refused
    // as a tap is), then moves by offsets in screen pixels of the 1280x720
    // screen (y up) and lifts, each one update of the pointer.
    bool press_finger(const std::string& path) {
        auto* button = component<engine::Button>(path);
        if (!button || !button->can_click()) {
            ADD_FAILURE() << path << " has no Button that can be pressed";
            return false;
        }
        if (const std::string why = finger_.why_not(world(), *button); !why.empty()) {
            ADD_FAILURE() << why;
            return false;
        }
        return finger_.press(world(), *button);
    }
    void move_finger(float dx, float dy) { finger_.move_by(world(), {dx, dy}); }
    void lift_finger() { finger_.lift(world()); }

    // The button's click without a finger, whatever covers it, for a button
    // no player can reach (the game must still hold when one runs). True when
    // it ran.
    bool invoke(const std::string& path) {
        auto* button = component<engine::Button>(path);
        if (!button) {
            ADD_FAILURE() << path << " has no Button";
            return false;
        }
        return button->click();
    }

    // A registered int field or property of a component, private ones
    // included, read as the console reads it.
    static int32_t int_field(engine::Component& c, const std::string& name) {
        const engine::FieldInfo* f = c.class_info().find_field(name);
        EXPECT_NE(f, nullptr) << c.class_info().name() << " has no field " << name;
        if (!f) return 0;
        const engine::Value v = f->get ? f->get(&c) : engine::read_value(f->address(&c), *f->type);
        const auto* n = std::get_if<int32_t>(&v);
        EXPECT_NE(n, nullptr) << c.class_info().name() << "." << name << " is no int";
        return n ? *n : 0;
    }
    // Runs the operation registered under `name`, as a button binding or the scheduler would.
    static void call_op(engine::Component& c, const std::string& name, engine::OpArg arg = {}) {
        const engine::OpInfo* op = c.class_info().find_op(name);
        ASSERT_NE(op, nullptr) << c.class_info().name() << " has no operation " << name;
        op->invoke(&c, arg);
    }

    // The QA console over this application, made on first use.
    TestConsole& console() {
        if (!console_) console_ = std::make_unique<TestConsole>(*app_);
        return *console_;
    }
    // Runs a console script; its exit code (cargame::QaConsole::kPassed...).
    int run_script(std::string_view script) { return console().run(script); }
    // What the last script printed.
    std::string console_output() { return console().output(); }

    // The errors logged so far, one a line, for failure messages.
    std::string errors() const {
        std::string all;
        for (const std::string& line : log.texts(engine::LogLevel::Error)) all += line + "\n";
        return all;
    }

    engine::LogCapture log;
    cargame::TempFolder save{"cargame-test-"};

  private:
    void launch() {
        shut_down();
        app_ = std::make_unique<engine::Application>(app_options(save.path()),
                                                     std::make_unique<engine::HeadlessPlatform>());
        EXPECT_TRUE(app_->load_content()) << errors();
    }
    // The console first: it reads the application's world.
    void shut_down() {
        console_.reset();
        app_.reset();
        reset_game_singletons();
    }

    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<TestConsole> console_;
    cargame::QaFinger finger_;
};

}  // namespace gametest
