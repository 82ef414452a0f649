// The replay file's document: what is written reads back bit for bit, and a
// document that is not a playable replay is refused, saying which field is
// wrong; a file is read only when it is a regular one within the bound.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "app/replay_file.h"
#include "app/temp_folder.h"

namespace {

using cargame::ReplayFile;
namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;

// A valid recording for the tests to start from, so that a document with one field changed fails
// for that field alone. Its values are hard to carry through JSON: a seed above the range of a
// signed 64-bit number, a step with a long fraction, a name with quotes and a non-ASCII letter,
// and the lowest 32-bit number.
ReplayFile sample() {
    ReplayFile file;
    file.seed = std::numeric_limits<uint64_t>::max();
    file.frame_step = 1.0 / 60.0;
    file.scene = "Driving";
    file.level = 3;
    file.start_save = {{"CurrentLevelDriving_car", 3},
                       {"PlayerName", "Zoë \"Z\""},
                       {"Low", std::numeric_limits<int32_t>::min()}};
    file.clock = {1798213199, -5 * 3600};
    // One frame has car inputs and no clicks, the next has clicks and no car, so both shapes of a
    // frame are covered.
    file.frames.push_back({ReplayFile::CarInputs{0.1f, 1e-7f, -0.33333334f, true, 2}, {}});
    file.frames.push_back({std::nullopt, {"/Canvas/Privacy Panel/Accept", "/Claim Canvas/Claim"}});
    return file;
}

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
    std::string why;
    const std::optional<ReplayFile> back = ReplayFile::from_json(sample().to_json(), &why);
    ASSERT_TRUE(back) << why;
    const ReplayFile expected = sample();
    EXPECT_EQ(back->seed, expected.seed);
    EXPECT_EQ(back->frame_step, expected.frame_step);
    EXPECT_EQ(back->scene, expected.scene);
    EXPECT_EQ(back->level, expected.level);
    EXPECT_EQ(back->start_save, expected.start_save);
    EXPECT_EQ(back->clock.unix_seconds, expected.clock.unix_seconds);
    EXPECT_EQ(back->clock.utc_offset, expected.clock.utc_offset);
    ASSERT_EQ(back->frames.size(), 2u);
    const ReplayFile::CarInputs& car = *back->frames[0].car;
    const ReplayFile::CarInputs& sent = *expected.frames[0].car;
    // Compared without a tolerance: a float that comes back rounded fails.
    EXPECT_EQ(car.throttle, sent.throttle);
    EXPECT_EQ(car.brake, sent.brake);
    EXPECT_EQ(car.steer, sent.steer);
    EXPECT_EQ(car.handbrake, sent.handbrake);
    EXPECT_EQ(car.indicator, sent.indicator);
    // A frame without a car must stay so, and not come back as a car with zero inputs.
    EXPECT_FALSE(back->frames[1].car);
    EXPECT_EQ(back->frames[1].clicks, expected.frames[1].clicks);
    // Through the text as well, as the file holds it.
    const Json reparsed = Json::parse(sample().to_json().dump());
    ASSERT_TRUE(ReplayFile::from_json(reparsed, &why)) << why;
    // The float widens to a double, is printed with enough digits to parse to that same double,
    // and narrows back to the float it began as.
    EXPECT_EQ(ReplayFile::from_json(reparsed, &why)->frames[0].car->steer, sent.steer);
}

TEST(ReplayFile, ABootedRunHasNoSceneAndNoLevel) {
    ReplayFile file = sample();
    // An empty scene in memory is null in the document and empty again once read. An empty text in
    // the document is refused instead, as the table of the next test shows.
    file.scene.clear();
    file.level.reset();
    const Json doc = file.to_json();
    EXPECT_TRUE(doc["scene"].is_null());
    std::string why;
    const std::optional<ReplayFile> back = ReplayFile::from_json(doc, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(back->scene.empty());
    EXPECT_FALSE(back->level);
}

TEST(ReplayFile, ADocumentThatCannotBePlayedIsRefusedNamingTheField) {
    struct Case {
        const char* pointer;  // the field changed, or removed when `value` is discarded
        Json value;
        const char* why;
    };
    // Marks a field to be removed. Null could not serve, since it is a value the table itself
    // tries, for `steer`.
    const Json removed = Json(Json::value_t::discarded);
    // `why` is a fragment of the expected message, where list positions count from 0. A frame
    // count of 3 is refused because the sample has 2 frames, and 4294967296 is 2^32, too large for
    // 32 bits. `UserMoney` is not in the sample, so those cases add it.
    const Case cases[] = {
        {"/format", "cargame-prefs", "format: not \"cargame-replay\""},
        {"/version", 2, "version: 2 is not a version this game plays"},
        {"/version", "1", "version: \"1\" is not a version"},
        {"/seed", -1, "seed: not a whole number"},
        {"/seed", removed, "seed: missing"},
        {"/frame_step", 0, "frame_step: 0 is not a number from 0.0001 to 1.0"},
        {"/frame_step", "1/60", "frame_step: not a number"},
        {"/scene", 7, "scene: neither a text nor null"},
        {"/scene", "", "scene: empty"},
        {"/level", 10, "level: 10 is not a whole number from 0 to 9"},
        {"/level", 1.5, "level: not a whole number"},
        {"/start_save", Json::array(), "start_save: not an object"},
        {"/start_save/UserMoney", 4294967296LL, "start_save.\"UserMoney\": 4294967296 is not"},
        {"/start_save/UserMoney", true,
         "start_save.\"UserMoney\": neither a whole number nor a text"},
        {"/clock/start", -1, "clock.start: -1 is not a whole number from 0"},
        {"/clock/utc_offset", removed, "clock.utc_offset: missing"},
        {"/frame_count", 3, "frame_count: 3 does not match the 2 frames of the file"},
        {"/frame_count", -2, "frame_count: -2 is not"},
        {"/frames", Json::object(), "frames: not a list"},
        {"/frames/0", 5, "frames[0]: not an object"},
        {"/frames/0/car", removed, "frames[0].car: missing"},
        {"/frames/0/car", Json::array(), "frames[0].car: neither an object nor null"},
        {"/frames/0/car/throttle", 1.5, "frames[0].car.throttle: 1.5 is not a number from -1"},
        {"/frames/0/car/brake", -0.5, "frames[0].car.brake: -0.5 is not"},
        {"/frames/0/car/steer", nullptr, "frames[0].car.steer: not a number"},
        {"/frames/0/car/handbrake", 1, "frames[0].car.handbrake: not true or false"},
        {"/frames/0/car/indicator", 4,
         "frames[0].car.indicator: 4 is not a whole number from 0 to 3"},
        {"/frames/1/clicks", "/Canvas", "frames[1].clicks: not a list"},
        {"/frames/1/clicks/0", 3, "frames[1].clicks: holds something other than a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        Json doc = sample().to_json();
        const Json::json_pointer at(c.pointer);
        // Assigning through a pointer replaces or adds a value but cannot remove one, so removal
        // goes through the parent: "/clock/utc_offset" erases `utc_offset` from `/clock`. `back()`
        // is a text, so this works for members of an object, not for elements of a list.
        if (c.value.is_discarded())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = c.value;
        std::string why;
        EXPECT_FALSE(ReplayFile::from_json(doc, &why));
        EXPECT_THAT(why, HasSubstr(c.why));
    }
    std::string why;
    EXPECT_FALSE(ReplayFile::from_json(Json::array(), &why));
    EXPECT_THAT(why, HasSubstr("not a JSON object"));
}

TEST(ReplayFile, AFileIsReadOnlyWhenRegularAndWithinTheBound) {
    const cargame::TempFolder dir("cargame-replay-file-test-");
    const fs::path fifo = dir.path() / "replay.fifo";
    // Opening a fifo for reading normally waits for a writer, and `/dev/zero` has no end, so the
    // kind of file has to be checked before its content is read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path large = dir.path() / "large.json";
    std::ofstream(large) << sample().to_json().dump();
    // The unnamed stream has closed the file by now. Growing it to one byte over the bound pads
    // the valid document with zero bytes.
    fs::resize_file(large, ReplayFile::kMaxBytes + 1);
    const fs::path good = dir.path() / "good.json";
    std::string why;
    ASSERT_TRUE(sample().write(good, &why)) << why;
    struct Case {
        fs::path file;
        const char* why;  // empty: read
    };
    const Case cases[] = {
        {good, ""},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {fifo, "replay.fifo is not a regular file"},
        {large, "large.json is larger than the 4 MB a replay may take"},
        {dir.path() / "missing.json", "missing.json is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Emptied so that a message from an earlier case cannot satisfy the check. For `good` the
        // expected text is empty, which `HasSubstr` finds in any string, so `has_value()` decides
        // there.
        why.clear();
        const std::optional<ReplayFile> read = ReplayFile::read(c.file, &why);
        EXPECT_EQ(read.has_value(), !*c.why) << why;
        EXPECT_THAT(why, HasSubstr(c.why));
    }
}

TEST(ReplayFile, ARecordingTooLargeToReadBackIsNotWritten) {
    const cargame::TempFolder dir("cargame-replay-file-test-");
    ReplayFile file = sample();
    // The added frames are copies of the first, the one with car inputs. With `kMaxBytes / 100`
    // frames, about 100 bytes for each are enough to pass the bound.
    file.frames.resize(ReplayFile::kMaxBytes / 100, file.frames.front());
    const fs::path path = dir.path() / "long.json";
    std::string why;
    EXPECT_FALSE(file.write(path, &why));
    EXPECT_THAT(why, HasSubstr("more than the 4 MB a replay may take"));
    // A refused write leaves nothing in the folder, not even a partial file.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
