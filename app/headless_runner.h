#pragma once
// The plain `cargame` run where there is no window: the game runs headless,
// paced to the wall clock at the frame step, with its log printed. Started
// from the build list's first scene, it plays the start-up chain as a player
// would (accepts the privacy notice, claims a reward and closes the reward
// panel, claims the welcome coins in the menu) and prints each step and each
// scene it reaches, so a newcomer on a server sees the game run.

#include <ostream>
#include <string>

namespace engine {
class Application;
}

namespace cargame {

// Starts from `scene` (the build list's first scene when empty) and runs
// `seconds` of real time, or until the game asks to quit; then quits, which
// flushes the store. Returns the exit code: 1 when no scene could be started.
// `paced`: frames follow the wall clock (false: as fast as they run, for tests).
// `autopilot`: once the scene has started, the autopilot drives its level.
int run_headless(engine::Application& app, const std::string& scene, double seconds,
                 std::ostream& out, bool paced = true, bool autopilot = false);

}  // namespace cargame
