#pragma once
// The console over the shared game-scene base, whose scene is built in code:
//   /Shop (Garage, a screen canvas) CarPrice [100, 200, 300], Cars -> Car0, Car1
//     /Car0  /Car1
//     /Panel (inactive, Locker)
//     /Buy (Button: Garage.Buy 5, the whole screen)
//   /Cover (inactive, a canvas over /Shop)
//     /Sheet (an image over the left 60% of the screen)
//   /Sign (Garage, tagged Finish)

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/qa_console.h"
#include "app/qa_parser.h"
#include "engine/app/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_scene.h"

namespace console_test {

enum class Scheme { Touch, Tilt, Wheel };

}  // namespace console_test

template <>
struct engine::EnumNames<console_test::Scheme> {
    static std::vector<std::pair<std::string, int>> values() {
        return {{"Touch", 0}, {"Tilt", 1}, {"Wheel", 2}};
    }
};

namespace console_test {

struct Stats {
    static constexpr const char* kTypeName = "Stats";
    static void describe(engine::RecordInfo<Stats>& r) {
        r.field("wins", &Stats::wins);
        r.field("best", &Stats::best);
    }
    int32_t wins = 4;
    float best = 1.5f;
};

class Garage : public engine::Behaviour {
    ENGINE_COMPONENT(Garage, engine::Behaviour)
  public:
    static void describe(engine::TypeInfo<Garage>& t) {
        t.field("CarPrice", &Garage::CarPrice);
        t.field("Cars", &Garage::Cars);
        t.field("Panel", &Garage::Panel);
        t.field("Unset", &Garage::Unset);
        t.field("Title", &Garage::Title);
        t.field("stats", &Garage::stats);
        t.field("scheme", &Garage::scheme);
        t.field("speed", &Garage::speed);
        t.field("Tint", &Garage::Tint);
        t.field("updates", &Garage::updates);
        t.read_only<int32_t>("price_total", [](const Garage& g) {
            int32_t sum = 0;
            for (int32_t p : g.CarPrice) sum += p;
            return sum;
        });
        t.static_field("currentPlayer", &Garage::currentPlayer);
        t.op("Buy", &Garage::Buy);
        t.op("Reset", &Garage::Reset);
        t.op("Rename", &Garage::Rename);
        t.op("Quit", &Garage::Quit);
        t.op("Complain", &Garage::Complain);
        t.op("Explode", &Garage::Explode);
    }

    void update() override { ++updates; }
    void Buy(int32_t car) { bought.push_back(car); }
    void Reset() { CarPrice.clear(); }
    void Rename(std::string title) { Title = std::move(title); }
    void Quit() { engine::Platform::current().request_quit(); }
    void Complain() { engine::Log::warning("the garage is closed"); }
    void Explode() { throw std::runtime_error("boom"); }

    std::vector<int32_t> CarPrice{100, 200, 300};
    std::vector<engine::Ref<engine::GameObject>> Cars;
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> Unset;
    std::string Title = "Garage";
    Stats stats;
    Scheme scheme = Scheme::Tilt;
    float speed = 0;
    engine::Color Tint;
    int32_t updates = 0;
    std::vector<int32_t> bought;
    static inline int32_t currentPlayer = 0;
};

class Locker : public engine::Behaviour {
    ENGINE_COMPONENT(Locker, engine::Behaviour)
};

// The console of the shared game-scene base, under the names the console
// tests have always used: `app`, `console` and `out` are the base's
// application, console and console output (a console test never relaunches,
// which would replace them).
class ConsoleTest : public gametest::GameScene {
  protected:
    ConsoleTest() {
        Garage::currentPlayer = 0;
        auto scene = std::make_unique<engine::Scene>("Garage Scene");
        shop = scene->create_object("Shop");
        garage = shop->add_component<Garage>();
        shop->add_component<engine::Canvas>();
        car0 = scene->create_object("Car0", shop);
        car1 = scene->create_object("Car1", shop);
        panel = scene->create_object("Panel", shop);
        panel->add_component<Locker>();
        panel->set_active(false);
        buy = scene->create_object("Buy", shop)->add_component<engine::Button>();
        buy->on_click().push_back(engine::OpBinding{garage, "Buy", int32_t{5}});
        engine::GameObject* cover = scene->create_object("Cover");
        cover->add_component<engine::Canvas>()->set_sort_order(1);
        engine::GameObject* sheet = scene->create_object("Sheet", cover);
        auto* cover_rect = sheet->add_component<engine::RectTransform>();
        cover_rect->set_anchors({0, 0}, {0.6f, 1});
        cover_rect->set_size({0, 0});
        sheet->add_component<engine::Image>();
        cover->set_active(false);
        engine::GameObject* sign = scene->create_object("Sign");
        sign->set_tag("Finish");
        sign_garage = sign->add_component<Garage>();
        garage->Cars = {car0, car1};
        garage->Panel = panel;
        go_live(std::move(scene));
        frame();
    }

    using GameScene::run;
    // Runs a script; the output is in `out`.
    int run(std::string_view script) { return run_script(script); }
    cargame::Evaluated eval(const std::string& text) {
        return console.expressions().evaluate(cargame::parse_expression(text));
    }

    engine::Application& app = GameScene::app();
    // Made before the scene, so the console sees the log of its first frame.
    cargame::QaConsole& console = GameScene::console().qa();
    std::ostringstream& out = GameScene::console().stream();
    engine::GameObject* shop = nullptr;
    engine::GameObject* car0 = nullptr;
    engine::GameObject* car1 = nullptr;
    engine::GameObject* panel = nullptr;
    Garage* garage = nullptr;
    Garage* sign_garage = nullptr;
    engine::Button* buy = nullptr;
};

}  // namespace console_test
