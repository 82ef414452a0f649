// The files the executable writes and the command line that names them: a
// recording replaces links planted at its names rather than writing through
// them, a value that names nothing or a folder that cannot be used is refused
// in one line before anything runs, a headless run, a script or a replay
// stopped by a signal quits the ordinary way (a script or a replay with an
// exit code that is no pass), and folders of killed runs are cleared at the
// next start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/replay_file.h"
#include "app/temp_folder.h"
#include "tests/support/cargame_process.h"

namespace {

namespace fs = std::filesystem;
using cargametest::Outcome;
using cargametest::run_cargame;
using ::testing::HasSubstr;
using ::testing::Not;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class FilesBinary : public ::testing::Test {
  protected:
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path file = dir.path() / name;
        std::ofstream(file) << text;
        return file;
    }

    cargame::TempFolder dir{"cargame-files-test-"};
    const std::string fixtures = std::string(CARGAME_SOURCE_DIR) + "/tests/fixtures";
    const std::string save = (dir.path() / "save").string();
};

TEST_F(FilesBinary, ARecordingReplacesLinksPlantedAtItsNames) {
    const fs::path victim = write("victim.txt", "precious");
    const fs::path file = dir.path() / "run.json";
    fs::create_symlink(victim, file);
    fs::create_symlink(victim, dir.path() / "run.json.tmp");
    const Outcome o =
        run_cargame({"--save-dir", save, "--content", fixtures, "--scene", "Console Fixture",
                     "--duration", "0.05", "--frame-step", "0.01", "--record", file.string()});
    ASSERT_EQ(o.exit_code, 0) << o.output;
    EXPECT_EQ(contents(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(dir.path() / "run.json.tmp"));
    const nlohmann::json doc = nlohmann::json::parse(contents(file), nullptr, false);
    ASSERT_TRUE(doc.is_object()) << contents(file);
    EXPECT_EQ(doc["frames"].size(), 5u);
}

TEST_F(FilesBinary, ValuesThatNameNothingUsableAreRefusedBeforeTheRun) {
    const fs::path script = write("empty.qa", "");
    const std::string not_a_folder = write("plain.txt", "x").string();
    const std::string missing = (dir.path() / "missing").string();
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int exit_code;
        std::string output;
        bool one_line;  // our own refusal; CLI11's add a hint line
    };
    const Case cases[] = {
        {{"--headless", "--save-dir", "", "--duration", "0"},
         {},
         2,
         "--save-dir: an empty value names nothing",
         false},
        {{"--record", "", "--duration", "0"}, {}, 2, "--record: an empty value", false},
        {{"--screenshot", ""}, {}, 2, "--screenshot: an empty value", false},
        {{"--headless", "--scene", "", "--duration", "0"}, {}, 2, "--scene: an empty value", false},
        {{"--screenshot", missing + "/shot.png"},
         {},
         2,
         "cargame: --screenshot " + missing + "/shot.png: there is no folder " + missing,
         true},
        {{"--record", missing + "/run.json", "--duration", "0"}, {}, 2, "there is no folder", true},
        {{"--record", dir.path().string(), "--duration", "0"}, {}, 2, ": is a folder", true},
        {{"--record", missing + "/", "--duration", "0"}, {}, 2, "names a folder, not a file", true},
        {{"--headless", "--save-dir", not_a_folder + "/save", "--duration", "0"},
         {},
         2,
         "cargame: the save folder " + not_a_folder + "/save cannot be made",
         true},
        {{"--script", script.string(), "--save-dir", not_a_folder},
         {},
         2,
         "plain.txt cannot be made (Not a directory)",
         true},
        {{"--headless", "--duration", "0"},
         {"XDG_DATA_HOME=" + not_a_folder},
         1,
         "cargame: the save folder",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome o = run_cargame(c.args, c.env);
        EXPECT_EQ(o.exit_code, c.exit_code) << o.output;
        EXPECT_THAT(o.output, HasSubstr(c.output));
        if (c.one_line) {
            EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
        }
    }
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(save));
}

TEST_F(FilesBinary, AHeadlessRunStoppedByASignalQuitsAndKeepsItsSave) {
    for (const int signal : {SIGTERM, SIGHUP}) {
        const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGHUP";
        SCOPED_TRACE(name);
        fs::remove_all(save);
        cargametest::Running run =
            cargametest::start_cargame({"--headless", "--save-dir", save, "--scene", "Driving",
                                        "--level", "2", "--duration", "30"});
        ASSERT_TRUE(cargametest::read_until(run, "demo: scene \"Driving\"")) << run.read;
        ::kill(run.pid, signal);
        const Outcome o = cargametest::finish(run);
        EXPECT_EQ(o.exit_code, 0) << o.output;
        EXPECT_THAT(o.output, HasSubstr("demo: " + name + " came; the game quits"));
        // The level --level chose reached the disk as the game quit.
        EXPECT_THAT(contents(fs::path(save) / "prefs.json"),
                    HasSubstr("\"CurrentLevelDriving_car\": 2"));
    }
}

TEST_F(FilesBinary, AScriptOrAReplayStoppedByASignalQuitsWithoutPassing) {
    const fs::path script =
        write("long.qa", "load Driving\npref int UserMoney 4321\nrun 3000\nexpect time.real < 0\n");
    // Far more frames than a test waits for: the signal comes while they play.
    cargame::ReplayFile replay;
    replay.scene = "Driving";
    replay.frames.resize(150'000);
    std::string why;
    ASSERT_TRUE(replay.write(dir.path() / "long.json", &why)) << why;
    const fs::path tmp = dir.path() / "tmp";
    struct Case {
        std::vector<std::string> args;
        std::string started;  // printed once the frames run
        std::string stopped;  // the one line of the stop, before the signal's name
        std::string after;
        std::string saved;  // what prefs.json holds afterwards, if it is kept
    };
    const Case cases[] = {
        {{"--script", script.string(), "--save-dir", save},
         "line 2: ",
         "line 3: ",
         " came; the script stops before its end and the game quits (exit code ",
         // The money reached the disk as the game quit.
         "\"UserMoney\": 4321"},
        {{"--replay", (dir.path() / "long.json").string()},
         "replay: scene \"Driving\"",
         "replay: ",
         " came after ",
         ""},
    };
    for (const Case& c : cases) {
        for (const int signal : {SIGTERM, SIGHUP}) {
            const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGHUP";
            SCOPED_TRACE(c.args[0] + " " + name);
            fs::remove_all(save);
            fs::remove_all(tmp);
            fs::create_directories(tmp);
            cargametest::Running run =
                cargametest::start_cargame(c.args, {"TMPDIR=" + tmp.string()});
            ASSERT_TRUE(cargametest::read_until(run, c.started)) << run.read;
            ::kill(run.pid, signal);
            const Outcome o = cargametest::finish(run);
            // The shell's code for a run that signal ended: never a pass.
            EXPECT_EQ(o.exit_code, 128 + signal) << o.output;
            EXPECT_THAT(o.output, HasSubstr(c.stopped + name + c.after));
            EXPECT_THAT(o.output, Not(HasSubstr("script passed")));
            EXPECT_THAT(o.output, Not(HasSubstr("state hash")));
            // The temporary save folder of the replay went with the run.
            EXPECT_TRUE(fs::is_empty(tmp));
            if (!c.saved.empty()) {
                EXPECT_THAT(contents(fs::path(save) / "prefs.json"), HasSubstr(c.saved));
            }
        }
    }
}

TEST_F(FilesBinary, FoldersOfKilledRunsAreClearedAtTheNextStart) {
    const fs::path tmp = dir.path() / "tmp";
    const fs::path killed = tmp / "cargame-qa-Ab12Cd";
    fs::create_directories(killed);
    write("tmp/cargame-qa-Ab12Cd/prefs.json", "{}");
    fs::last_write_time(killed, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const Outcome o =
        run_cargame({"--script", write("empty.qa", "").string()}, {"TMPDIR=" + tmp.string()});
    EXPECT_EQ(o.exit_code, 0) << o.output;
    EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace
