#pragma once
// The plain `cargame` run where there is no window: the game runs headless,
// paced to the wall clock at the frame step, with its log printed. Started
// from the build list's first scene, the demo player (DemoPlayer) walks the
// start-up chain and the menu to the first city level, and the autopilot
// drives it; each step, each scene, each checkpoint and the level's result
// are printed, so a newcomer on a server sees the game play.

#include <functional>
#include <ostream>
#include <string>

namespace engine {
class Application;
}

namespace cargame {

// Starts from `scene` (the build list's first scene when empty) and runs
// `seconds` of real time, or until the game asks to quit; then quits, which
// flushes the store; a level the autopilot drove to its result ends the run
// there, and SIGTERM, SIGHUP or SIGINT end it at the next frame (exit code 0). Returns the exit
// code: 1 when no scene could be started or the demo player gave up on a step that did not come.
// `paced`: frames follow the wall clock (false: as fast as they run, for tests).
// `autopilot`: once the scene has started, the autopilot drives its level.
// `after_frame`, when set, runs at the end of every frame (a recorder).
int run_headless(engine::Application& app, const std::string& scene, double seconds,
                 std::ostream& out, bool paced = true, bool autopilot = false,
                 const std::function<void()>& after_frame = {});

}  // namespace cargame
