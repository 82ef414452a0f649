// The game in its window, closed by a signal: SIGTERM and SIGHUP (the
// terminal that started it went away) quit it the way closing the window
// does, with the store flushed, rather than killing it unsaved.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/temp_folder.h"
#include "tests/support/cargame_process.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(WindowSignal, TheWindowQuitsOnSigtermAndSighupAndKeepsItsSave) {
    const cargame::TempFolder dir("cargame-window-signal-");
    const fs::path save = dir.path() / "save";
    for (const int signal : {SIGTERM, SIGHUP}) {
        const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGHUP";
        SCOPED_TRACE(name);
        fs::remove_all(save);
        cargametest::Running run = cargametest::start_cargame(
            {"--save-dir", save.string(), "--scene", "Driving", "--level", "2"},
            {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(cargametest::read_until(run, "cargame: the game is in its window")) << run.read;
        ::kill(run.pid, signal);
        const cargametest::Outcome o = cargametest::finish(run);
        EXPECT_EQ(o.exit_code, 0) << o.output;
        EXPECT_THAT(o.output, HasSubstr("cargame: " + name + " came; the game quits"));
        std::ostringstream stored;
        stored << std::ifstream(save / "prefs.json").rdbuf();
        EXPECT_THAT(stored.str(), HasSubstr("\"CurrentLevelDriving_car\": 2"));
    }
}

}  // namespace
