/*
 * Checks the preference store through its public calls and the files it leaves in a temporary
 * folder. Values go in with the setters, reach disk through a save, a background or quit call or
 * the flusher, and are read back by a second store on the same folder or by decoding the file
 * directly. Where a test has a folder, it is declared before the store, so it is removed only
 * after the store's destructor has run. The last test covers the saturating addition on its own.
 */
#include "engine/core/prefs.h"

#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <vector>

namespace engine {
namespace {

using prefs_test::TempDir;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Gives 0 when stat fails, so a caller must rule out 0 before comparing two results; two failures
// would otherwise look like an unchanged file.
ino_t inode_of(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct StoredCase {
    std::string key;
    PrefsValue value;
};

// The text with escapes needs its explicit length, or it would stop at the NUL: 30 bytes up to
// "nul", the NUL and "end" make 34. The empty key, and "claim" beside "Claim", must each stay a
// key of its own.
const std::vector<StoredCase> kStoredCases = {
    {"UserMoney", 2000},
    {"Debt", -800},
    {"Largest", kMax},
    {"Smallest", kMin},
    {"SelectedAlphabets", std::string("ABCD")},
    {"Unicode", std::string("Voiture \xC3\xA9t\xC3\xA9 \xE8\xBB\x8A \xF0\x9F\x9A\x97")},
    {"Escapes", std::string("line\nbreak \"quoted\" \\ tab\t nul\0end", 34)},
    {"EmptyText", std::string()},
    {"", 7},
    {"claim", 1},
    {"Claim", 2},
    {"cl\xC3\xA9", std::string("key in UTF-8")},
};

// The fallbacks 12345 and "default" are not among the stored values, so a read that fell back
// could not pass. A failed ASSERT leaves only this helper, and the caller's loop goes on to the
// next key.
void expect_holds(const Prefs& prefs, const StoredCase& c) {
    SCOPED_TRACE("key \"" + c.key + "\"");
    ASSERT_TRUE(prefs.has_key(c.key));
    if (const int32_t* i = std::get_if<int32_t>(&c.value)) {
        EXPECT_EQ(prefs.get_int(c.key, 12345), *i);
    } else {
        EXPECT_EQ(prefs.get_string(c.key, "default"), std::get<std::string>(c.value));
    }
}

TEST(PrefsStoreTest, ValuesSurviveAReload) {
    TempDir dir;
    {
        Prefs prefs(dir.path());
        for (const StoredCase& c : kStoredCases)
            std::visit(
                [&](const auto& v) {
                    // Chosen at compile time, because the visitor is compiled for each type the
                    // value can hold and set_int would not take a string.
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int32_t>)
                        prefs.set_int(c.key, v);
                    else
                        prefs.set_string(c.key, v);
                },
                c.value);
        for (const StoredCase& c : kStoredCases) expect_holds(prefs, c);
        prefs.save();
    }
    LogCapture log;
    Prefs reloaded(dir.path());
    for (const StoredCase& c : kStoredCases) expect_holds(reloaded, c);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST(PrefsStoreTest, SetReplacesValueAndType) {
    TempDir dir;
    {
        Prefs prefs(dir.path());
        // A key holds one value of one type. After 5 and then "AAAA", get_int returns its fallback
        // 9 and not the old 5; below, the same is checked from text to number.
        prefs.set_int("SelectedAlphabets", 5);
        prefs.set_string("SelectedAlphabets", "AAAA");
        EXPECT_EQ(prefs.get_int("SelectedAlphabets", 9), 9);
        EXPECT_EQ(prefs.get_string("SelectedAlphabets"), "AAAA");

        prefs.set_string("UserMoney", "rich");
        prefs.set_int("UserMoney", 2000);
        EXPECT_EQ(prefs.get_string("UserMoney", "none"), "none");
        EXPECT_EQ(prefs.get_int("UserMoney"), 2000);
        prefs.save();
    }
    Prefs reloaded(dir.path());
    EXPECT_EQ(reloaded.get_int("SelectedAlphabets", 9), 9);
    EXPECT_EQ(reloaded.get_string("SelectedAlphabets"), "AAAA");
    EXPECT_EQ(reloaded.get_string("UserMoney", "none"), "none");
    EXPECT_EQ(reloaded.get_int("UserMoney"), 2000);
}

TEST(PrefsStoreTest, MissingKeysReadAsDefaults) {
    Prefs prefs;
    EXPECT_FALSE(prefs.has_key("SelectedThing"));
    EXPECT_EQ(prefs.get_int("UserMoney"), 0);
    EXPECT_EQ(prefs.get_int("UserMoney", -3), -3);
    EXPECT_EQ(prefs.get_string("SelectedAlphabets"), "");
    EXPECT_EQ(prefs.get_string("SelectedAlphabets", "AAAA"), "AAAA");
    // Keys are matched with their case, so writing "usermoney" does not make "UserMoney" exist.
    prefs.set_int("usermoney", 1);
    EXPECT_FALSE(prefs.has_key("UserMoney"));
}

// A rename is the only way the store replaces the file, so an unchanged inode
// means nothing was written.
TEST(PrefsStoreTest, FlushWithNothingPendingWritesNothing) {
    TempDir dir;
    Prefs prefs(dir.path());
    prefs.save();
    EXPECT_FALSE(std::filesystem::exists(dir.main()));

    prefs.set_int("vf", 1);
    prefs.save();
    const ino_t written = inode_of(dir.main());
    ASSERT_NE(written, 0u);

    prefs.save();
    prefs.on_background();
    prefs.set_int("vf", 1);  // the same value again
    prefs.save();
    EXPECT_EQ(inode_of(dir.main()), written);

    prefs.set_int("vf", 2);
    prefs.save();
    EXPECT_NE(inode_of(dir.main()), written);
}

TEST(PrefsStoreTest, BackgroundAndQuitFlushPendingWrites) {
    TempDir dir;
    Prefs prefs(dir.path());
    prefs.set_int("UserMoney", 2800);
    prefs.on_background();
    EXPECT_TRUE(prefs_test::file_holds(dir.main(), "UserMoney", 2800));

    prefs.set_int("UserMoney", 2000);
    prefs.on_quit();
    EXPECT_TRUE(prefs_test::file_holds(dir.main(), "UserMoney", 2000));

    // After quit there is no flusher, but save() and the destructor still write.
    prefs.set_int("UserMoney", 1200);
    prefs.save();
    EXPECT_TRUE(prefs_test::file_holds(dir.main(), "UserMoney", 1200));
}

TEST(PrefsStoreTest, SavesKeepThePreviousFileAsBackup) {
    TempDir dir;
    Prefs prefs(dir.path());
    // A value causes one write, whether save() or the flusher gets to it first. The second write
    // moves 100 into the backup and the third puts 200 over it, so 100 is gone at the end.
    for (int32_t coins : {100, 200, 300}) {
        prefs.set_int("UserMoney", coins);
        prefs.save();
    }
    EXPECT_TRUE(prefs_test::file_holds(dir.main(), "UserMoney", 300));
    EXPECT_TRUE(prefs_test::file_holds(dir.backup(), "UserMoney", 200));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));
}

// A folder in the way of the temporary file makes every save fail: the
// changes stay pending, the failure is told once, and the next save after the
// way is clear writes them.
TEST(PrefsStoreTest, FailedSaveKeepsChangesPendingAndSaysSoOnce) {
    TempDir dir;
    Prefs prefs(dir.path());
    prefs.set_int("UserMoney", 2800);
    prefs.save();
    std::filesystem::create_directory(dir.path() / "prefs.json.tmp");

    LogCapture log;
    prefs.set_int("UserMoney", 1200);
    prefs.save();
    // This save tries the same pending change again and fails again, yet must add no second error.
    prefs.save();
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.has(LogLevel::Error, "cannot save " + dir.main().string()));
    EXPECT_TRUE(prefs_test::file_holds(dir.main(), "UserMoney", 2800));

    std::filesystem::remove(dir.path() / "prefs.json.tmp");
    prefs.save();
    EXPECT_TRUE(prefs_test::file_holds(dir.main(), "UserMoney", 1200));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// The writer never makes a file the loader would refuse: a store at the size
// bound saves and loads, one byte more is not saved and says so, and the
// file on disk stays the last one that fits.
TEST(PrefsStoreTest, SavesStopAtTheSizeBoundTheLoaderAccepts) {
    // JSON writes each "A" as one byte without escapes, so the encoded size is this overhead plus
    // the length of the text. That puts fits exactly on kMaxBytes and fits + "A" on kMaxBytes + 1.
    const size_t overhead = PrefsFile::encode({{"plate", std::string()}}).size();
    const std::string fits(PrefsFile::kMaxBytes - overhead, 'A');
    TempDir dir;
    Prefs prefs(dir.path());
    prefs.set_string("plate", fits);
    prefs.save();
    EXPECT_EQ(std::filesystem::file_size(dir.main()), PrefsFile::kMaxBytes);
    {
        LogCapture log;
        Prefs reloaded(dir.path());
        EXPECT_EQ(reloaded.get_string("plate"), fits);
        EXPECT_TRUE(log.lines().empty());
    }

    LogCapture log;
    prefs.set_string("plate", fits + "A");
    prefs.save();
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.has(LogLevel::Error, "cannot save " + dir.main().string()));
    EXPECT_TRUE(log.has(LogLevel::Error, "a save may hold"));
    EXPECT_EQ(prefs_test::read_file(dir.main()), PrefsFile::encode({{"plate", fits}}));

    // Back under the bound, the store saves again.
    prefs.set_string("plate", "ABCD");
    prefs.save();
    EXPECT_EQ(prefs_test::decode_file(dir.main()), PrefsData({{"plate", std::string("ABCD")}}));
}

TEST(PrefsStoreTest, TextsThatAreNotUtf8AreRefusedWithAnError) {
    TempDir dir;
    Prefs prefs(dir.path());
    prefs.set_string("SelectedAlphabets", "ABCD");
    LogCapture log;
    // 0xFF never occurs in UTF-8, 0xC3 opens a two-byte sequence that ends too early, and 0xE2
    // 0x82 is a three-byte one without its last byte. Keys and values are both checked, and a
    // refused write leaves the earlier value in place.
    prefs.set_string("SelectedAlphabets", "AB\xFF");
    prefs.set_int("Car\xC3", 3);
    prefs.set_string("\xE2\x82", "A");
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    EXPECT_EQ(prefs.get_string("SelectedAlphabets"), "ABCD");
    EXPECT_FALSE(prefs.has_key("Car\xC3"));
    EXPECT_FALSE(prefs.has_key("\xE2\x82"));
    prefs.save();
    EXPECT_TRUE(prefs_test::decode_file(dir.main()).has_value());
}

TEST(PrefsStoreTest, CurrentFallsBackToTheBuiltInStore) {
    // Taken before this test makes a store current, so it is the address to compare with later.
    // The test relies on no other store being current when it starts.
    Prefs& built_in = Prefs::current();
    {
        TempDir dir;
        Prefs mine(dir.path());
        Prefs::set_current(&mine);
        EXPECT_EQ(&Prefs::current(), &mine);
    }
    // A destroyed store never stays current.
    EXPECT_EQ(&Prefs::current(), &built_in);

    Prefs other;
    Prefs::set_current(&other);
    Prefs::set_current(nullptr);
    EXPECT_EQ(&Prefs::current(), &built_in);
}

// The format is open to other tools: a hand-made file with its own layout loads.
TEST(PrefsStoreTest, HandMadeDocumentWithTheDocumentedChecksumLoads) {
    // The document is indented by four spaces while its checksum covers the compact dump, so it
    // decodes only if the checksum is worked out from the data and not from the bytes as laid out.
    std::string why;
    const std::optional<PrefsData> decoded = PrefsFile::decode(
        prefs_test::document({{"UserMoney", 7}, {"SelectedAlphabets", "QQ"}}), &why);
    ASSERT_TRUE(decoded) << why;
    EXPECT_EQ(decoded->at("UserMoney"), PrefsValue(7));
    EXPECT_EQ(decoded->at("SelectedAlphabets"), PrefsValue(std::string("QQ")));
}

struct SaturatingCase {
    int32_t a;
    int64_t b;
    int32_t sum;
};

// The sum must be taken in 64 bits and limited afterwards. In the row with -1 the second number is
// 2147483648 and the sum 2147483647, exactly kMax; limiting the second number first would give
// 2147483646.
TEST(SaturatingAddTest, StopsAtTheLimits) {
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    const SaturatingCase cases[] = {
        {2000, 800, 2800},        {100, -300, -200},
        {kMax - 5, 800, kMax},    {kMax, 1, kMax},
        {kMax, 0, kMax},          {kMin + 5, -800, kMin},
        {kMin, -1, kMin},         {kMin, kHuge, kMax},
        {kMax, -kHuge - 1, kMin}, {-1, kMax + int64_t{1}, kMax},
        {0, kMin, kMin},
    };
    for (const SaturatingCase& c : cases)
        EXPECT_EQ(saturating_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace engine
