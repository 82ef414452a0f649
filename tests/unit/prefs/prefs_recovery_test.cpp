#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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
        {"int beyond int32", document({{"UserMoney", 4294967296ll}}), backup,
         "out of the 32-bit integer range", true},
        {"int below int32", document({{"UserMoney", -2147483649ll}}), std::nullopt,
         "out of the 32-bit integer range", false},
        {"float value", document({{"UserMoney", 50.5}}), backup, "neither", true},
        {"nested value", document({{"UserMoney", {1, 2}}}), backup, "neither", true},
        {"not an object", "[1, 2, 3]", backup, "not a JSON object", true},
        {"binary garbage", binary_garbage(), backup, "not valid JSON", true},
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
        // The bad file is kept aside byte for byte.
        if (c.main) {
            EXPECT_EQ(prefs_test::read_file(dir.bad()), c.main);
        }

        // The next save writes a good main again and leaves the good backup alone.
        prefs.save();
        const std::optional<PrefsData> main = prefs_test::decode_file(dir.main());
        ASSERT_TRUE(main);
        EXPECT_EQ(*main, c.restores_backup ? kBackupData : PrefsData{});
        if (c.restores_backup) {
            EXPECT_EQ(prefs_test::decode_file(dir.backup()), kBackupData);
        }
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

TEST(PrefsRecoveryTest, GoodMainIsUsedWhateverTheBackupHolds) {
    TempDir dir;
    prefs_test::write_file(dir.main(), good_main());
    prefs_test::write_file(dir.backup(), binary_garbage());
    LogCapture log;
    Prefs prefs(dir.path());
    EXPECT_EQ(prefs.get_int("UserMoney"), 5000);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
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
