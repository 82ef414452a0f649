#pragma once
// `--replay FILE`: a recorded run played back headless, in a fresh temporary
// save folder filled with the recorded starting save (never the player's
// own), with the recorded seed, frame step and wall clock and the recorded
// scene loaded
// as the recording loaded it. The autopilot stays out: at the end of each
// frame the recorded clicks are pressed and the recorded inputs put on the
// player's car, so its next physics steps run on what the recording's did.
// It runs exactly the recorded frames and prints the final state hash;
// SIGTERM, SIGHUP or SIGINT stop it at the next frame, with one line, the
// game quit (the store flushed) and no hash, which would not be the final one.

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/replay_clock.h"
#include "app/replay_file.h"

namespace engine {
class Application;
}

namespace cargame {

class ReplayPlayer {
  public:
    // Exit codes: 0 played; 1 the scene could not start, or the run left
    // the recording's way (a recorded button or car was not there); 2 the
    // file cannot be played (unreadable, not a replay, a scene the content
    // does not know); QuitSignals::exit_code (128 + the signal's number)
    // when a quit signal stopped it before its last frame.
    static int play(const std::filesystem::path& file,
                    const std::vector<std::filesystem::path>& content_roots, std::ostream& out,
                    std::ostream& err);

    ReplayPlayer(engine::Application& app, const ReplayFile& file);
    // Loads the scene and plays every frame; the exit code as above.
    int run(std::ostream& out);

  private:
    int stopped(std::ostream& out, int signal, size_t frames_played);
    void press(const std::string& path, size_t frame);
    void hand_over(const ReplayFile::CarInputs& inputs, size_t frame);

    engine::Application& app_;
    const ReplayFile& file_;
    ReplayClock clock_;
    bool off_course_ = false;
    bool car_missing_ = false;
};

}  // namespace cargame
