// The cargame executable run as ctest runs it: scripts and their exit codes,
// the save folder across runs, and the command line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/temp_folder.h"
#include "tests/support/cargame_process.h"

namespace {

namespace fs = std::filesystem;
using cargametest::Outcome;
using cargametest::run_cargame;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test starts the built program as a separate process, so a result has to come back through
// the exit code, the captured output or files on disk. The members give a test its own folder for
// scripts and saves.
class CargameBinary : public ::testing::Test {
  protected:
    // Runs a script against the fixture scenes.
    Outcome run_script(const std::string& text, std::vector<std::string> extra = {},
                       const std::vector<std::string>& env = {}) {
        // The counter is raised before it is used, so the first script of a test is script1.qa and
        // a second one gets its own file instead of overwriting it.
        const fs::path file = dir.path() / ("script" + std::to_string(++scripts) + ".qa");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program is started on it.
        std::ofstream(file) << text;
        std::vector<std::string> args{"--headless", "--script", file.string(), "--content",
                                      fixtures};
        // Extra arguments go last. NamesFromContentCannotForgeOutputLines passes a second
        // --content this way and relies on that folder being used although the fixture folder was
        // named first.
        args.insert(args.end(), extra.begin(), extra.end());
        return run_cargame(args, env);
    }

    cargame::TempFolder dir{"cargame-binary-test-"};
    const std::string fixtures = std::string(CARGAME_SOURCE_DIR) + "/tests/fixtures";
    int scripts = 0;
};

// Exit code 0 means that no expectation failed, 1 that at least one did, and 2 that the script
// itself could not be carried out.
TEST_F(CargameBinary, ScriptExitCodes) {
    struct Case {
        const char* script;
        int exit_code;
        const char* output;
    };
    // The count in the output covers expectations that ran, so the script that quits first reports
    // 0. The row with \xEF\xBB\xBF puts a UTF-8 byte order mark before the first command. Its last
    // hex escape ends there only because the l of load is no hex digit; a command starting with a
    // to f would be swallowed by the escape.
    const Case cases[] = {
        {"", 0, "script passed: 0 expectations held"},
        {"load Console Fixture\nexpect obj(/World).child_count == 3\n", 0,
         "script passed: 1 expectations held"},
        {"load Console Fixture\nexpect obj(/World).child_count == 4\nexpect scene.name == "
         "\"Console Fixture\"\n",
         1, "line 2: FAIL: expect obj(/World).child_count == 4: obj(/World).child_count is 3"},
        {"load Console Fixture\nteleport /World\n", 2,
         "line 2: ERROR: unknown command \"teleport\""},
        {"load Console Fixture\nexpect NoSuchClass.x == 1\n", 2,
         "line 2: ERROR: unknown name \"NoSuchClass\""},
        {"expect obj(/World).active == maybe\n", 2, "line 1: ERROR: unknown name \"maybe\""},
        {"set time.scale [1, 2\n", 2, "line 1: ERROR: '[' is not closed"},
        {"load No Such Scene\n", 2, "scene \"No Such Scene\" could not be loaded"},
        {"quit\nexpect obj(/World).active == true\n", 0, "script passed: 0 expectations held"},
        {"\xEF\xBB\xBFload Console Fixture\nexpect obj(/World).child_count == 3\n", 0,
         "script passed: 1 expectations held"},
        {"pref int UserMoney 5\npref string PlayerName \"Ann\n", 2,
         "line 2: ERROR: a text that starts with a double quote must end with one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome o = run_script(c.script);
        EXPECT_EQ(o.exit_code, c.exit_code) << o.output;
        EXPECT_THAT(o.output, HasSubstr(c.output));
    }
}

TEST_F(CargameBinary, TheStoreOfASaveFolderOutlivesTheRun) {
    const std::string save = (dir.path() / "save").string();
    // One round ends with quit and the other by running off the end of the script, since both ways
    // must write the store.
    for (const char* ending : {"quit\n", ""}) {
        SCOPED_TRACE(*ending ? "quit" : "end of script");
        // The first expectation proves that the folder holds no value yet, so what the second
        // process reads can only come from this run. ASSERT stops here because the second run
        // means nothing if this one failed.
        ASSERT_EQ(run_script("expect pref.has(UserMoney) == false\npref int UserMoney 1234\n"
                             "pref string PlayerName \"Ann Lee\"\n" +
                                 std::string(ending),
                             {"--save-dir", save})
                      .exit_code,
                  0);
        const Outcome again = run_script(
            "expect pref.int(UserMoney) == 1234\nexpect pref.string(PlayerName) == \"Ann Lee\"\n",
            {"--save-dir", save});
        EXPECT_EQ(again.exit_code, 0) << again.output;
        // Without this the second round would find UserMoney already stored, and its opening
        // pref.has(UserMoney) == false would fail.
        fs::remove_all(save);
    }
}

TEST_F(CargameBinary, ADamagedSaveIsReportedInTheLogAndTheGameGoesOn) {
    const fs::path save = dir.path() / "save";
    fs::create_directories(save);
    // The text breaks off as JSON right after the key. The script then expects an error naming the
    // file, a store without UserMoney, and a scene that still loads.
    std::ofstream(save / "prefs.json") << "{ \"format\": broken";
    const Outcome o = run_script(
        "expect log.error has prefs.json\nexpect pref.has(UserMoney) == false\n"
        "load Console Fixture\n",
        {"--save-dir", save.string()});
    EXPECT_EQ(o.exit_code, 0) << o.output;
    EXPECT_THAT(o.output, HasSubstr("E "));
}

TEST_F(CargameBinary, AScriptWithoutSaveFolderLeavesNothingBehind) {
    const fs::path tmp = dir.path() / "tmp";
    fs::create_directories(tmp);
    // TMPDIR steers the program's temporary files into a folder the test can inspect, and
    // background makes it flush the store. The script file lies in dir itself, beside tmp, so it
    // does not disturb the emptiness check.
    const Outcome o =
        run_script("pref int UserMoney 5\nbackground\n", {}, {"TMPDIR=" + tmp.string()});
    EXPECT_EQ(o.exit_code, 0) << o.output;
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(CargameBinary, NamesFromContentCannotForgeOutputLines) {
    const fs::path content = dir.path() / "content";
    fs::create_directories(content / "scenes");
    // In the raw string \n stays two characters, which JSON decodes to a real line break inside
    // the key. The expected text is raw as well, so it demands the break be shown as a backslash
    // and an n.
    std::ofstream(content / "scenes" / "Forged.json")
        << R"({"objects": [{"name": "A", "positon\nE forged": [0, 0, 0]}]})";
    const std::string shown = R"(/A: unknown key "positon\nE forged")";
    const Outcome script = run_script("load Forged\n", {"--content", content.string()});
    EXPECT_EQ(script.exit_code, 2) << script.output;
    EXPECT_THAT(script.output, HasSubstr("Forged.json: " + shown + "\n"));
    const Outcome validate = run_cargame({"--validate-content", "--content", content.string()});
    EXPECT_EQ(validate.exit_code, 1) << validate.output;
    EXPECT_THAT(validate.output, HasSubstr("Forged.json: " + shown + "\n"));
    // Here \n is a real line break: unescaped, the key would start an output line that looks like
    // a logged error.
    for (const Outcome& o : {script, validate})
        EXPECT_THAT(o.output, Not(HasSubstr("\nE forged"))) << o.output;
}

// Reading /dev/zero never reaches an end, so the kind of file has to be checked before its content
// is read.
TEST_F(CargameBinary, ADeviceGivenAsAScriptOrAReplayIsRefusedInOneLine) {
    const struct {
        const char* option;
        const char* output;
    } cases[] = {
        {"--script", "ERROR: the script /dev/zero is not a regular file\n"},
        {"--replay", "cargame: --replay: /dev/zero is not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const Outcome o = run_cargame({c.option, "/dev/zero"});
        EXPECT_EQ(o.exit_code, 2) << o.output;
        EXPECT_THAT(o.output, HasSubstr(c.output));
    }
}

TEST_F(CargameBinary, CommandLine) {
    const std::string save = (dir.path() / "save").string();
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        const char* output;
    };
    // Limits are tried from both sides: seed 18446744073709551615 is the largest 64-bit value and
    // is accepted, one more is refused. CARGAME_BINARY serves as a script path that exists, so the
    // row reports the clash of options and not a missing file. An unknown scene gives 1 here,
    // while a script's load of one gives 2.
    const Case cases[] = {
        {{"--version"}, 0, "cargame 0.1.0"},
        {{"--help"}, 0, "--validate-content"},
        {{"--no-such-option"}, 2, ""},
        {{"--headless", "--screenshot", (dir.path() / "shot.png").string(), "--at", "2"},
         2,
         "excludes"},
        {{"--at", "2"}, 2, "requires --screenshot"},
        {{"--script", (dir.path() / "missing.qa").string()}, 2, ""},
        {{"--script", CARGAME_BINARY, "--scene", "Startup"}, 2, "excludes"},
        {{"--frame-step", "0", "--duration", "0"}, 2, ""},
        {{"--frame-step", "nan", "--duration", "0"},
         2,
         "--frame-step: nan is not a number of seconds from 0.0001 to 1"},
        {{"--frame-step", "inf", "--duration", "0"}, 2, "--frame-step: inf is not"},
        {{"--frame-step", "-0.01", "--duration", "0"}, 2, "--frame-step: -0.01 is not"},
        {{"--frame-step", "1e9", "--duration", "0"}, 2, "--frame-step: 1e9 is not"},
        {{"--duration", "nan"}, 2, "--duration: nan is not a number of seconds from 0 to 86400"},
        {{"--seed", "-1", "--duration", "0"},
         2,
         "--seed: -1 is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616", "--duration", "0"},
         2,
         "--seed: 18446744073709551616 is not"},
        {{"--seed", "0x10", "--duration", "0"}, 2, "--seed: 0x10 is not"},
        {{"--headless", "--save-dir", save, "--duration", "0", "--seed", "18446744073709551615",
          "--frame-step", "1"},
         0,
         ""},
        {{"--validate-content", "--content", fixtures}, 0, "content OK"},
        {{"--headless", "--save-dir", save, "--duration", "0.1"}, 0, ""},
        {{"--headless", "--save-dir", save, "--content", fixtures, "--scene", "Console Fixture",
          "--duration", "0.05", "--frame-step", "0.01", "--seed", "7"},
         0,
         ""},
        {{"--headless", "--save-dir", save, "--scene", "No Such Scene", "--duration", "0.05"},
         1,
         "No Such Scene"},
        {{"--level", "3", "--duration", "0"}, 2, "requires --scene"},
        {{"--headless", "--scene", "Parking", "--level", "10", "--duration", "0"}, 2, "--level"},
        {{"--headless", "--save-dir", save, "--scene", "Free", "--level", "1", "--duration", "0"},
         2,
         "the scene \"Free\" has no levels"},
        {{"--script", CARGAME_BINARY, "--autopilot"}, 2, "excludes"},
        {{"--headless", "--save-dir", save, "--scene", "Driving", "--level", "1", "--autopilot",
          "--duration", "0.1"},
         0,
         "the autopilot drives"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome o = run_cargame(c.args);
        EXPECT_EQ(o.exit_code, c.exit_code) << o.output;
        EXPECT_THAT(o.output, HasSubstr(c.output));
    }
}

}  // namespace
