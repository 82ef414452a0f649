#pragma once
// `--record FILE`: the headless run of run_headless, taken down frame by
// frame into a ReplayFile. It notes what the run starts from (seed, frame
// step, scene, level, the whole store after --level wrote its key, and the
// wall clock, which then moves on with the run's frames), then
// at the end of every frame the inputs the player's car holds (what its next
// physics steps use) and the buttons pressed since the last frame. The run
// goes as fast as it can rather than at the wall clock's pace.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/replay_clock.h"
#include "app/replay_file.h"

namespace engine {
class Application;
}

namespace cargame {

class ReplayRecorder {
  public:
    struct Recording {
        std::string scene;  // empty: the build list's first scene
        std::optional<int> level;
        double seconds = 0;
        bool autopilot = false;
        std::filesystem::path file;
    };

    // Runs and writes the recording, then prints its frame count and final
    // state hash. Returns the exit code: run_headless's, or 1 when the file
    // cannot be written.
    static int record(engine::Application& app, const Recording& recording, std::ostream& out);

    // Takes down the start of the run from `app` as it is now, and listens to clicks.
    ReplayRecorder(engine::Application& app, std::string scene, std::optional<int> level);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // At the end of each frame.
    void end_frame();
    const ReplayFile& file() const { return file_; }

  private:
    ReplayFile file_;
    ReplayClock clock_;
    std::vector<std::string> clicks_;
};

}  // namespace cargame
