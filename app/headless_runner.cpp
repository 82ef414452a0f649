/*
 * Plays the game with no window by ticking the application a counted number of fixed steps,
 * printing progress to `out`. After a tick the scene change is printed, the demo player looks at
 * the world and the caller's hook runs. A caught signal, a quit request or the player's end stops
 * the count early.
 */
#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "app/autopilot_start.h"
#include "app/demo_player.h"
#include "app/quit_signals.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace cargame {

int run_headless(engine::Application& app, const std::string& scene, double seconds,
                 std::ostream& out, bool paced, bool autopilot,
                 const std::function<void()>& after_frame) {
    using Clock = std::chrono::steady_clock;
    engine::World& world = app.world();
    // Kept to judge the first tick: if the same scene object is still active after it, the start
    // failed and the run returns 1.
    const engine::Scene* before = &world.active_scene();
    if (scene.empty()) {
        app.boot();
    } else {
        world.scenes().load_scene(scene);
    }
    out << "demo: running headless (no window) for " << seconds << " s" << std::endl;
    const double step = app.frame_step();
    // A partial step still gets a frame, but a tiny division error must not: 20 s at 1/60 s is
    // 1200 frames, and a quotient of 1200.0000000001 stays 1200 instead of becoming 1201.
    const auto frames = static_cast<int64_t>(std::ceil(seconds / step - 1e-6));
    const Clock::time_point start = Clock::now();
    std::string shown_scene;
    DemoPlayer player(out, scene.empty());
    const QuitSignals signals;
    for (int64_t i = 0; i < frames && !app.quit_requested(); ++i) {
        if (const int signal = QuitSignals::caught()) {
            out << "demo: " << QuitSignals::name(signal) << " came; the game quits" << std::endl;
            break;
        }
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
            out << "demo: scene \"" << shown_scene << "\" at "
                << DemoPlayer::seconds_text(step * (i + 1)) << " s" << std::endl;
        }
        player.after_frame(world);
        if (after_frame) after_frame();
        if (player.done() || player.gave_up()) break;
        // The wake-up time is counted from `start`, not from the previous frame, so one late frame
        // does not delay those after it.
        if (paced)
            std::this_thread::sleep_until(
                start + std::chrono::duration<double>(step * static_cast<double>(i + 1)));
    }
    if (player.done()) out << "demo: the level is over; the demo ends" << std::endl;
    app.quit();
    return player.gave_up() ? 1 : 0;
}

}  // namespace cargame
