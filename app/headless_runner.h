#pragma once
// The plain `cargame` run while the game has no window: the game runs without
// one, paced to the wall clock at the frame step, with its log printed.

#include <string>

namespace engine {
class Application;
}

namespace cargame {

// Starts from `scene` (the build list's first scene when empty) and runs
// `seconds` of real time, or until the game asks to quit; then quits, which
// flushes the store. Returns the exit code: 1 when no scene could be started.
int run_headless(engine::Application& app, const std::string& scene, double seconds);

}  // namespace cargame
