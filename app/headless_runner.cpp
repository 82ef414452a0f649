#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "app/autopilot_start.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"

namespace cargame {

namespace {

// What the demo player presses, each once, as soon as the player could: the
// scene it is in, the button, and what the step is called.
struct DemoStep {
    const char* scene;
    const char* button;
    const char* what;
};

constexpr DemoStep kDemoSteps[] = {
    {"Splash", "/Canvas/Privacy Panel/Accept", "accepts the privacy notice"},
    {"Loading", "/Canvas/Reward Panel/Daily/Day0/Claim", "claims the first daily reward"},
    {"Loading", "/Canvas/Reward Panel/Close", "closes the reward panel"},
    {"MainMenu", "/Claim Canvas/ClaimPanel/Claim", "claims the welcome coins"},
};

// Presses the next step's button once it can be pressed; true when it did.
bool press_next_step(engine::World& world, size_t& next, std::ostream& out) {
    if (next >= std::size(kDemoSteps)) return false;
    const DemoStep& step = kDemoSteps[next];
    if (world.active_scene().name() != step.scene) return false;
    engine::GameObject* object = world.find_path(step.button);
    auto* button = object ? object->get_component<engine::Button>() : nullptr;
    if (!button || !button->can_click()) return false;
    out << "demo: the player " << step.what << " (" << step.button << ")" << std::endl;
    button->click();
    ++next;
    return true;
}

std::string one_decimal(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

}  // namespace

int run_headless(engine::Application& app, const std::string& scene, double seconds,
                 std::ostream& out, bool paced, bool autopilot) {
    using Clock = std::chrono::steady_clock;
    engine::World& world = app.world();
    const engine::Scene* before = &world.active_scene();
    if (scene.empty()) {
        app.boot();
    } else {
        world.scenes().load_scene(scene);
    }
    out << "demo: running headless (no window) for " << seconds << " s" << std::endl;
    const double step = app.frame_step();
    const auto frames = static_cast<int64_t>(std::ceil(seconds / step - 1e-6));
    const Clock::time_point start = Clock::now();
    std::string shown_scene;
    size_t next_step = 0;
    for (int64_t i = 0; i < frames && !app.quit_requested(); ++i) {
        app.tick(step);
        if (i == 0 && &world.active_scene() == before) {
            engine::Log::error("no scene could be started; see the lines above");
            app.quit();
            return 1;
        }
        if (i == 0 && autopilot) {
            start_autopilot(world);
            out << "demo: the autopilot drives" << std::endl;
        }
        if (world.active_scene().name() != shown_scene) {
            shown_scene = world.active_scene().name();
            out << "demo: scene \"" << shown_scene << "\" at " << one_decimal(step * (i + 1))
                << " s" << std::endl;
        }
        press_next_step(world, next_step, out);
        if (paced)
            std::this_thread::sleep_until(
                start + std::chrono::duration<double>(step * static_cast<double>(i + 1)));
    }
    if (next_step == std::size(kDemoSteps))
        out << "demo: the start-up chain is done; the main menu is up" << std::endl;
    app.quit();
    return 0;
}

}  // namespace cargame
