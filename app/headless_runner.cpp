#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/log.h"

namespace cargame {

int run_headless(engine::Application& app, const std::string& scene, double seconds) {
    using Clock = std::chrono::steady_clock;
    engine::World& world = app.world();
    const engine::Scene* before = &world.active_scene();
    if (scene.empty()) {
        app.boot();
    } else {
        world.scenes().load_scene(scene);
    }
    const double step = app.frame_step();
    const auto frames = static_cast<int64_t>(std::ceil(seconds / step - 1e-6));
    const Clock::time_point start = Clock::now();
    for (int64_t i = 0; i < frames && !app.quit_requested(); ++i) {
        app.tick(step);
        if (i == 0 && &world.active_scene() == before) {
            engine::Log::error("no scene could be started; see the lines above");
            app.quit();
            return 1;
        }
        std::this_thread::sleep_until(
            start + std::chrono::duration<double>(step * static_cast<double>(i + 1)));
    }
    app.quit();
    return 0;
}

}  // namespace cargame
