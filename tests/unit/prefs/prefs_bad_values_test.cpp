// A whole save (its checksum right) with one value the store cannot hold
// gives up that key alone: the player keeps the coins, unlocks and plates
// that were fine, the file as it was is kept aside, and the store is written
// again so the next start finds nothing to complain of.

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;
using prefs_test::TempDir;

// What the store keeps of a save whose "UnlockLevelParkingMode" is dropped.
const PrefsData kGoodKeys = {
    {"UserMoney", 5000}, {"GamePlayFirstTime", 1}, {"SelectedAlphabets", std::string("WXYZ")}};
// An older save in the backup: the good keys of the main file win over it.
const PrefsData kBackup = {{"UserMoney", 2800}, {"SelectedAlphabets", std::string("ABCD")}};

json good_keys_and(const char* key, const json& value) {
    return {
        {"UserMoney", 5000}, {"GamePlayFirstTime", 1}, {"SelectedAlphabets", "WXYZ"}, {key, value}};
}

struct BadValueCase {
    const char* name;
    json value;
    const char* problem;  // nullptr: the store holds the value as it is
};

std::vector<BadValueCase> bad_value_cases() {
    return {
        {"2^31", 2147483648ll, "out of the 32-bit integer range"},
        {"-2^31 - 1", -2147483649ll, "out of the 32-bit integer range"},
        {"2^32", 4294967296ll, "out of the 32-bit integer range"},
        {"fraction", 50.5, "neither a 32-bit integer nor a text"},
        {"whole number written as a fraction", 3.0, "neither a 32-bit integer nor a text"},
        {"null", nullptr, "neither a 32-bit integer nor a text"},
        {"true", true, "neither a 32-bit integer nor a text"},
        {"array", json::array({1, 2}), "neither a 32-bit integer nor a text"},
        {"object", json{{"level", 3}}, "neither a 32-bit integer nor a text"},
        // The store does not type its keys: a text is a text wherever it is.
        {"text where a number is read", "3", nullptr},
        {"highest int32", 2147483647, nullptr},
        {"lowest int32", -2147483648ll, nullptr},
    };
}

TEST(PrefsBadValuesTest, ABadValueDropsItsKeyAlone) {
    for (const BadValueCase& c : bad_value_cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string original =
            prefs_test::document(good_keys_and("UnlockLevelParkingMode", c.value));
        prefs_test::write_file(dir.main(), original);
        prefs_test::write_file(dir.backup(), PrefsFile::encode(kBackup));

        PrefsData loaded;
        {
            LogCapture log;
            Prefs prefs(dir.path());
            loaded = prefs.contents();
            if (!c.problem) {
                EXPECT_TRUE(log.lines().empty());
                EXPECT_TRUE(prefs.has_key("UnlockLevelParkingMode"));
                EXPECT_FALSE(std::filesystem::exists(dir.bad()));
                continue;
            }
            const std::vector<std::string> errors = log.texts(LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(log.lines().size(), 1u);
            for (const std::string& part :
                 {dir.main().string(), std::string("key \"UnlockLevelParkingMode\""),
                  std::string(c.problem), "kept it as " + dir.bad().string()})
                EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
            EXPECT_EQ(loaded, kGoodKeys);
            EXPECT_EQ(prefs.get_int("UnlockLevelParkingMode"), 0);
            EXPECT_EQ(prefs_test::read_file(dir.bad()), original);
        }
        // The store was left pending: closing it wrote the kept keys, and left
        // the older backup be.
        EXPECT_EQ(prefs_test::decode_file(dir.main()), kGoodKeys);
        EXPECT_EQ(prefs_test::decode_file(dir.backup()), kBackup);

        // The next start has nothing to say and loses nothing; the bad file
        // never rotates into the backup.
        LogCapture log;
        Prefs prefs(dir.path());
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(prefs.contents(), loaded);
        prefs.set_int("UserMoney", 5800);
        prefs.save();
        EXPECT_EQ(prefs_test::decode_file(dir.backup()), kGoodKeys);
        EXPECT_EQ(prefs_test::read_file(dir.bad()), original);
        EXPECT_FALSE(std::filesystem::exists(prefs_test::kept(dir.bad(), 1)));
    }
}

TEST(PrefsBadValuesTest, EachDroppedKeyIsOneLineAndTheFileIsKeptOnce) {
    TempDir dir;
    json data = good_keys_and("claim", 1.5);
    data["vf"] = nullptr;
    const std::string original = prefs_test::document(data);
    prefs_test::write_file(dir.main(), original);

    LogCapture log;
    Prefs prefs(dir.path());
    const std::vector<std::string> errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("key \"claim\" with the value 1.5"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("key \"vf\" with the value null"), std::string::npos) << errors[1];
    EXPECT_EQ(prefs.contents(), kGoodKeys);
    EXPECT_EQ(prefs_test::read_file(dir.bad()), original);
    EXPECT_FALSE(std::filesystem::exists(prefs_test::kept(dir.bad(), 1)));
    // The flusher writes the kept keys back within the second, no save() needed.
    EXPECT_TRUE(
        prefs_test::wait_for([&] { return prefs_test::decode_file(dir.main()) == kGoodKeys; }));
}

// A broken main file falls back to the backup; a bad value there gives up
// its key too, and the backup as it was is kept aside.
TEST(PrefsBadValuesTest, ABadValueInTheBackupInUseDropsItsKeyAlone) {
    TempDir dir;
    prefs_test::write_file(dir.main(), "{\"format\": \"cargame-pr");
    const std::string backup = prefs_test::document(good_keys_and("TotalScore", 1e12));
    prefs_test::write_file(dir.backup(), backup);

    LogCapture log;
    Prefs prefs(dir.path());
    const std::vector<std::string> errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("restored from " + dir.backup().string()), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find(dir.backup().string() + " holds key \"TotalScore\""),
              std::string::npos)
        << errors[1];
    EXPECT_NE(errors[1].find("kept it as " + dir.backup_bad().string()), std::string::npos)
        << errors[1];
    EXPECT_EQ(prefs.contents(), kGoodKeys);
    EXPECT_EQ(prefs_test::read_file(dir.backup_bad()), backup);
    prefs.save();
    EXPECT_EQ(prefs_test::decode_file(dir.main()), kGoodKeys);
}

// Nothing from the file reaches the log raw: a long or odd value is quoted
// and cut short.
TEST(PrefsBadValuesTest, TheDroppedValueIsShownShort) {
    TempDir dir;
    prefs_test::write_file(dir.main(), prefs_test::document(good_keys_and(
                                           "Car\n1", json::array({std::string(500, 'x')}))));
    LogCapture log;
    Prefs prefs(dir.path());
    const std::vector<std::string> errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("key \"Car\\n1\""), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 400u) << errors[0];
}

}  // namespace
}  // namespace engine
