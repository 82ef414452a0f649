#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

using prefs_test::TempDir;

// The backup holds 2800 coins, the (broken) main file 5000: the value read
// back tells which file the store used.
const PrefsData kBackupData = {{"UserMoney", 2800}, {"SelectedAlphabets", std::string("ABCD")}};
const PrefsData kMainData = {{"UserMoney", 5000}, {"SelectedAlphabets", std::string("WXYZ")}};

std::string good_main() {
    return PrefsFile::encode(kMainData);
}

using prefs_test::document;

std::string truncated() {
    const std::string bytes = good_main();
    return bytes.substr(0, bytes.size() / 2);
}

std::string flipped_byte() {
    std::string bytes = good_main();
    bytes[bytes.find("5000")] = '9';
    return bytes;
}

// A whole file with a fraction where the coins go, then one digit of it changed.
std::string damaged_bad_value() {
    std::string bytes = document({{"UserMoney", 50.5}, {"GamePlayFirstTime", 1}});
    bytes[bytes.find("50.5")] = '6';
    return bytes;
}

nlohmann::json nested(int depth) {
    nlohmann::json value = 1;
    for (int i = 0; i < depth; ++i) value = nlohmann::json::array({value});
    return value;
}

std::string binary_garbage() {
    std::string bytes;
    for (int i = 0; i < 512; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    return bytes;
}

struct RecoveryCase {
    const char* name;
    std::optional<std::string> main;  // nullopt: no main file
    std::optional<std::string> backup;
    const char* reason;
    bool restores_backup;
};

std::vector<RecoveryCase> recovery_cases() {
    const std::string backup = PrefsFile::encode(kBackupData);
    return {
        {"missing main", std::nullopt, backup, "is missing", true},
        {"truncated", truncated(), backup, "corrupted (cut short)", true},
        {"truncated, no backup", truncated(), std::nullopt, "corrupted (cut short)", false},
        {"flipped byte", flipped_byte(), backup, "checksum mismatch", true},
        {"not JSON", "coins=5000\n", backup, "not valid JSON", true},
        {"empty file", "", backup, "is empty", true},
        {"foreign format tag", document({{"UserMoney", 5000}}, 1, "other-game"), backup,
         "format tag", true},
        {"newer version", document({{"UserMoney", 5000}}, 2), backup, "newer version", true},
        // A bad value gives up only its key, and only in a whole file.
        {"bad value in a damaged file", damaged_bad_value(), backup, "checksum mismatch", true},
        {"bad value in a damaged file, no backup", damaged_bad_value(), std::nullopt,
         "checksum mismatch", false},
        {"value nested too deep", document({{"UserMoney", nested(PrefsFile::kMaxNesting + 1)}}),
         backup, "nests deeper than", true},
        {"not an object", "[1, 2, 3]", backup, "not a JSON object", true},
        {"binary garbage", binary_garbage(), backup, "not valid JSON", true},
        // Brackets nest, so without the bound the parser's memory would grow with the file.
        {"over the size bound", std::string(PrefsFile::kMaxBytes + 1, '['), backup, "too large",
         true},
        {"bad main and bad backup", flipped_byte(), truncated(), "checksum mismatch", false},
        {"missing main, bad backup", std::nullopt, "{}", "is missing", false},
    };
}

TEST(PrefsRecoveryTest, BadFilesFallBackWithOneError) {
    for (const RecoveryCase& c : recovery_cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.main) prefs_test::write_file(dir.main(), *c.main);
        if (c.backup) prefs_test::write_file(dir.backup(), *c.backup);

        LogCapture log;
        Prefs prefs(dir.path());
        const std::vector<std::string> errors = log.texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(dir.main().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        if (c.restores_backup) {
            EXPECT_NE(errors[0].find("restored from " + dir.backup().string()), std::string::npos)
                << errors[0];
            EXPECT_EQ(prefs.get_int("UserMoney"), 2800);
            EXPECT_EQ(prefs.get_string("SelectedAlphabets"), "ABCD");
        } else {
            EXPECT_NE(errors[0].find("starting with empty preferences"), std::string::npos)
                << errors[0];
            EXPECT_FALSE(prefs.has_key("UserMoney"));
        }
        // Bad files are kept aside byte for byte, the backup too when it is bad.
        const bool bad_backup = c.backup && !c.restores_backup;
        auto expect_kept_aside = [&] {
            if (c.main) {
                EXPECT_EQ(prefs_test::read_file(dir.bad()), c.main);
            }
            if (bad_backup) {
                EXPECT_EQ(prefs_test::read_file(dir.backup_bad()), c.backup);
                EXPECT_NE(errors[0].find("kept it as " + dir.backup_bad().string()),
                          std::string::npos)
                    << errors[0];
            }
        };
        expect_kept_aside();

        // The next save writes a good main again and leaves the good backup alone.
        prefs.save();
        const std::optional<PrefsData> main = prefs_test::decode_file(dir.main());
        ASSERT_TRUE(main);
        EXPECT_EQ(*main, c.restores_backup ? kBackupData : PrefsData{});
        if (c.restores_backup) {
            EXPECT_EQ(prefs_test::decode_file(dir.backup()), kBackupData);
        }

        // Later saves rotate a good backup in and leave the kept files alone.
        prefs.set_int("UserMoney", 4000);
        prefs.save();
        EXPECT_EQ(prefs_test::decode_file(dir.backup()), *main);
        expect_kept_aside();
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
}

TEST(PrefsRecoveryTest, FirstRunIsNotAnError) {
    TempDir dir;
    LogCapture log;
    Prefs prefs(dir.path() / "new" / "folder");
    EXPECT_FALSE(prefs.has_key("GamePlayFirstTime"));
    prefs.set_int("GamePlayFirstTime", 1);
    prefs.save();
    EXPECT_TRUE(prefs_test::file_holds(dir.path() / "new" / "folder" / "prefs.json",
                                       "GamePlayFirstTime", 1));
    EXPECT_TRUE(log.lines().empty());
}

// The store is whole, so a bad backup beside it is a warning; it is kept
// aside rather than overwritten by the next save.
TEST(PrefsRecoveryTest, GoodMainIsUsedWhateverTheBackupHolds) {
    TempDir dir;
    prefs_test::write_file(dir.main(), good_main());
    prefs_test::write_file(dir.backup(), binary_garbage());
    LogCapture log;
    Prefs prefs(dir.path());
    EXPECT_EQ(prefs.get_int("UserMoney"), 5000);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    const std::vector<std::string> warnings = log.texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("backup " + dir.backup().string() + " is corrupted"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find("kept it as " + dir.backup_bad().string()), std::string::npos)
        << warnings[0];

    prefs.set_int("UserMoney", 5200);
    prefs.save();
    EXPECT_EQ(prefs_test::decode_file(dir.backup()), kMainData);
    EXPECT_EQ(prefs_test::read_file(dir.backup_bad()), binary_garbage());
}

// Every bad start keeps its files; the earlier ones move up a number, and
// past the bound the oldest goes, so a broken disk cannot fill itself.
TEST(PrefsRecoveryTest, RepeatedBadStartsKeepTheEarlierBadFilesUpToABound) {
    constexpr int kStarts = PrefsFile::kKeptBadFiles + 2;
    TempDir dir;
    for (int start = 0; start < kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        prefs_test::write_file(dir.main(), "bad save " + std::to_string(start));
        prefs_test::write_file(dir.backup(), "bad backup " + std::to_string(start));
        LogCapture log;
        Prefs prefs(dir.path());
        const std::vector<std::string> errors = log.texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kept it as " + dir.bad().string()), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("kept it as " + dir.backup_bad().string()), std::string::npos)
            << errors[0];
        EXPECT_EQ(errors[0].find("removed the oldest") != std::string::npos,
                  start >= PrefsFile::kKeptBadFiles)
            << errors[0];
    }
    for (int n = 0; n < PrefsFile::kKeptBadFiles; ++n) {
        const std::string start = std::to_string(kStarts - 1 - n);
        EXPECT_EQ(prefs_test::read_file(prefs_test::kept(dir.bad(), n)), "bad save " + start);
        EXPECT_EQ(prefs_test::read_file(prefs_test::kept(dir.backup_bad(), n)),
                  "bad backup " + start);
    }
    // prefs.json (written again after the last start) and the kept files.
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1 + 2 * PrefsFile::kKeptBadFiles);
}

// A killed save of this or an earlier version of the game can leave
// temporaries, and earlier versions made the backup a hard link of the main
// file. Opening the folder clears the first and splits the second, so damage
// to the main file no longer reaches its backup.
TEST(PrefsRecoveryTest, WhatKilledSavesLeftIsCleanedUpAtStart) {
    TempDir dir;
    prefs_test::write_file(dir.main(), good_main());
    ASSERT_EQ(::link(dir.main().c_str(), dir.backup().c_str()), 0);
    ASSERT_EQ(::link(dir.main().c_str(), dir.backup_temp().c_str()), 0);
    prefs_test::write_file(dir.temp(), truncated());
    {
        LogCapture log;
        Prefs prefs(dir.path());
        EXPECT_EQ(prefs.get_int("UserMoney"), 5000);
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.temp()));
    EXPECT_FALSE(std::filesystem::exists(dir.backup_temp()));
    EXPECT_EQ(std::filesystem::hard_link_count(dir.main()), 1u);
    EXPECT_EQ(std::filesystem::hard_link_count(dir.backup()), 1u);
    EXPECT_EQ(prefs_test::read_file(dir.main()), good_main());
    EXPECT_EQ(prefs_test::read_file(dir.backup()), good_main());

    std::filesystem::resize_file(dir.main(), 10);
    LogCapture log;
    Prefs prefs(dir.path());
    EXPECT_TRUE(log.has(LogLevel::Error, "restored from " + dir.backup().string()));
    EXPECT_EQ(prefs.get_int("UserMoney"), 5000);
}

// After a recovery the restored data becomes the main file, and only then
// does it rotate into the backup: the bad file never does.
TEST(PrefsRecoveryTest, BackupRotationResumesAfterRecovery) {
    TempDir dir;
    prefs_test::write_file(dir.main(), flipped_byte());
    prefs_test::write_file(dir.backup(), PrefsFile::encode(kBackupData));
    Prefs prefs(dir.path());
    prefs.save();
    prefs.set_int("UserMoney", 3600);
    prefs.save();
    EXPECT_TRUE(prefs_test::file_holds(dir.main(), "UserMoney", 3600));
    EXPECT_EQ(prefs_test::decode_file(dir.backup()), kBackupData);
    EXPECT_EQ(prefs_test::read_file(dir.bad()), flipped_byte());
}

}  // namespace
}  // namespace engine
