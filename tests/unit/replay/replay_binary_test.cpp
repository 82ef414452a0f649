// --record and --replay through the executable: an autopilot run of the
// first city level replays to the same final state, away from the player's
// save, and a file that cannot be played is refused with a clear message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

class ReplayBinary : public ::testing::Test {
  protected:
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path file = dir.path() / name;
        std::ofstream(file) << text;
        return file;
    }
    // "<frames> frames, <hash>" of the line "<who>: <frames> frames..., state
    // hash <hash>", or "" when there is none.
    static std::string final_state(const std::string& output, const std::string& who) {
        const std::string mark = ", state hash ";
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t hash = line.rfind(mark);
            if (line.rfind(who + ": ", 0) != 0 || hash == std::string::npos) continue;
            const size_t count = who.size() + 2;
            return line.substr(count, line.find(' ', count) - count) + " frames, " +
                   line.substr(hash + mark.size());
        }
        return "";
    }

    cargame::TempFolder dir{"cargame-replay-test-"};
    const std::string fixtures = std::string(CARGAME_SOURCE_DIR) + "/tests/fixtures";
};

TEST_F(ReplayBinary, AnAutopilotRunOfTheCityReplaysToTheSameFinalState) {
    const fs::path save = dir.path() / "save";
    const fs::path file = dir.path() / "city.json";
    const Outcome record =
        run_cargame({"--headless", "--save-dir", save.string(), "--scene", "Driving", "--level",
                     "0", "--autopilot", "--duration", "120", "--record", file.string()});
    ASSERT_EQ(record.exit_code, 0) << record.output;
    const std::string state = final_state(record.output, "record");
    ASSERT_FALSE(state.empty()) << record.output;
    // The run completed the level, which the store (and so the hash) holds.
    const Json stored = Json::parse(std::ifstream(save / "prefs.json"));
    EXPECT_EQ(stored["data"].value("UnlockLevel_Driving_car", 0), 1) << stored.dump();

    // Anywhere the player's save or a temporary folder could be.
    const fs::path home = dir.path() / "home";
    const fs::path tmp = dir.path() / "tmp";
    fs::create_directories(home);
    fs::create_directories(tmp);
    const Outcome replay =
        run_cargame({"--replay", file.string()},
                    {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
                     "TMPDIR=" + tmp.string()});
    EXPECT_EQ(replay.exit_code, 0) << replay.output;
    EXPECT_EQ(final_state(replay.output, "replay"), state) << replay.output;
    EXPECT_THAT(replay.output, Not(HasSubstr("the autopilot drives")));
    EXPECT_TRUE(fs::is_empty(home));
    EXPECT_TRUE(fs::is_empty(tmp));
}

// From launch the demo player presses the start-up chain's buttons and
// claims a daily reward, which goes by the wall clock: the replay presses the
// same buttons and its clock reads what the recording's read.
TEST_F(ReplayBinary, ARunFromLaunchReplaysItsClicksAndItsClock) {
    const fs::path file = dir.path() / "launch.json";
    const Outcome record = run_cargame({"--headless", "--save-dir", (dir.path() / "save").string(),
                                        "--duration", "20", "--record", file.string()});
    ASSERT_EQ(record.exit_code, 0) << record.output;
    ASSERT_THAT(record.output, HasSubstr("the start-up chain is done"));
    const std::string state = final_state(record.output, "record");
    ASSERT_FALSE(state.empty()) << record.output;
    const Json doc = Json::parse(std::ifstream(file));
    EXPECT_TRUE(doc["scene"].is_null());
    // Every button the demo player pressed, as it says, is in the file.
    size_t presses = 0;
    for (size_t at = 0; (at = record.output.find("demo: the player ", at)) != std::string::npos;
         ++at)
        ++presses;
    size_t clicks = 0;
    for (const Json& frame : doc["frames"]) clicks += frame.value("clicks", Json::array()).size();
    EXPECT_GE(presses, 4u);
    EXPECT_EQ(clicks, presses);

    const Outcome replay = run_cargame({"--replay", file.string()});
    EXPECT_EQ(replay.exit_code, 0) << replay.output;
    EXPECT_EQ(final_state(replay.output, "replay"), state) << replay.output;
    EXPECT_THAT(replay.output, Not(HasSubstr("demo: the player")));
}

TEST_F(ReplayBinary, AFileThatCannotBePlayedIsRefused) {
    cargame::ReplayFile fixture;
    fixture.scene = "Console Fixture";
    fixture.frames.resize(3);
    const Json good = fixture.to_json();
    const auto with = [&good](const char* pointer, const Json& value) {
        Json doc = good;
        doc[Json::json_pointer(pointer)] = value;
        return doc.dump();
    };
    struct Case {
        const char* what;
        std::string text;  // the file's bytes; null: no file at all
        std::vector<std::string> extra;
        int exit_code;
        const char* output;
    };
    const std::vector<std::string> content{"--content", fixtures};
    const Case cases[] = {
        {"a good file", good.dump(), content, 0, "replay: 3 frames, state hash "},
        {"no file", "", {}, 2, "File does not exist"},
        {"not JSON", "{\"format\": \"cargame-replay\",", content, 2, "is not a JSON document"},
        {"a newer version", with("/version", 9), content, 2, "version: 9 is not a version"},
        {"a frame count off", with("/frame_count", 4), content, 2,
         "frame_count: 4 does not match the 3 frames"},
        {"a wrong type", with("/frames/1/car", "fast"), content, 2,
         "frames[1].car: neither an object nor null"},
        {"a fixture scene without its folder",
         good.dump(),
         {},
         2,
         "the recorded scene \"Console Fixture\" is not one of the content's scenes"},
        {"a scene outside the content", with("/scene", "../scenes/Driving"), content, 2,
         "is not one of the content's scenes"},
        {"--replay with --scene", good.dump(), {"--scene", "Driving"}, 2, "excludes"},
        {"--replay with --seed", good.dump(), {"--seed", "1"}, 2, "excludes"},
        {"--replay with --save-dir",
         good.dump(),
         {"--save-dir", dir.path().string()},
         2,
         "excludes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir.path() / "bad.json";
        fs::remove(file);
        if (!c.text.empty()) write("bad.json", c.text);
        std::vector<std::string> args{"--replay", file.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome o = run_cargame(args);
        EXPECT_EQ(o.exit_code, c.exit_code) << o.output;
        EXPECT_THAT(o.output, HasSubstr(c.output));
    }
}

TEST_F(ReplayBinary, RecordIsRefusedWithAScript) {
    const Outcome o =
        run_cargame({"--record", (dir.path() / "r.json").string(), "--script", CARGAME_BINARY});
    EXPECT_EQ(o.exit_code, 2) << o.output;
    EXPECT_THAT(o.output, HasSubstr("excludes"));
}

}  // namespace
