#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// Run under the thread sanitizer: the flusher thread and the game's thread
// share the store.

namespace engine {
namespace {

using prefs_test::TempDir;

TEST(PrefsThreadsTest, FlusherWritesPendingChangesWithoutSave) {
    TempDir dir;
    Prefs prefs(dir.path());
    prefs.set_int("UserMoney", 2800);
    prefs.publish();
    EXPECT_TRUE(prefs_test::wait_for(
        [&] { return prefs_test::file_holds(dir.main(), "UserMoney", 2800); }));
    // The flusher goes back to sleep and wakes again for the next change.
    prefs.set_int("UserMoney", 2000);
    prefs.publish();
    EXPECT_TRUE(prefs_test::wait_for(
        [&] { return prefs_test::file_holds(dir.main(), "UserMoney", 2000); }));
}

// A purchase pays, then marks the item: the flusher made to run between the
// two writes saves the store as it was before the purchase, and the whole
// purchase once the game has published it.
TEST(PrefsThreadsTest, FlusherBetweenTwoWritesOfAnOperationSavesNeitherHalf) {
    TempDir dir;
    Prefs prefs(dir.path());
    prefs.set_int("TotalScore", 1000);
    prefs.publish();
    prefs.flush_in_background();
    const PrefsData before{{"TotalScore", 1000}};
    ASSERT_EQ(prefs_test::decode_file(dir.main()), before);

    prefs.set_int("TotalScore", 650);
    prefs.flush_in_background();
    prefs.set_int("2Ring5", 3);
    EXPECT_EQ(prefs_test::decode_file(dir.main()), before);

    prefs.publish();
    prefs.flush_in_background();
    EXPECT_EQ(prefs_test::decode_file(dir.main()), (PrefsData{{"TotalScore", 650}, {"2Ring5", 3}}));
}

// The same with the flusher's own timer running out between the two writes
// of a level end: coins paid, then the next level unlocked.
TEST(PrefsThreadsTest, FlusherTimerRunningOutMidOperationSavesNeitherHalf) {
    TempDir dir;
    Prefs prefs(dir.path());
    prefs.set_int("UserMoney", 2800);
    std::this_thread::sleep_for(Prefs::kFlushDelay + std::chrono::milliseconds(300));
    EXPECT_FALSE(std::filesystem::exists(dir.main()));
    prefs.set_int("UnlockLevelParkingMode", 1);
    prefs.publish();
    EXPECT_TRUE(prefs_test::wait_for([&] {
        return prefs_test::decode_file(dir.main()) ==
               PrefsData{{"UserMoney", 2800}, {"UnlockLevelParkingMode", 1}};
    }));
}

TEST(PrefsThreadsTest, FlusherRewritesARestoredMainFile) {
    TempDir dir;
    prefs_test::write_file(dir.backup(), PrefsFile::encode({{"UserMoney", 2800}}));
    // Set up before the store, because the one expected error, about the missing main file, is
    // logged while the store is constructed. No value is set here, so the restored data itself has
    // to count as pending.
    LogCapture log;
    Prefs prefs(dir.path());
    EXPECT_TRUE(prefs_test::wait_for(
        [&] { return prefs_test::file_holds(dir.main(), "UserMoney", 2800); }));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST(PrefsThreadsTest, ConcurrentWritesAndFlushesLoseNothing) {
    constexpr int kKeys = 50;
    constexpr int kRounds = 40;
    TempDir dir;
    {
        Prefs prefs(dir.path());
        std::atomic<bool> writing{true};
        std::thread saver([&] {
            while (writing.load()) {
                prefs.save();
                prefs.on_background();
            }
        });
        for (int round = 1; round <= kRounds; ++round)
            for (int k = 0; k < kKeys; ++k) {
                prefs.set_int("color" + std::to_string(k), round);
                // The length runs from 1 to 8 and differs between neighbouring rounds, so each set
                // is a real change. Round 40 gives 40 % 8 + 1 = 1, a single "A" at the end.
                prefs.set_string("plate" + std::to_string(k), std::string(round % 8 + 1, 'A'));
                EXPECT_EQ(prefs.get_int("color" + std::to_string(k)), round);
            }
        writing = false;
        // The saver uses the store, so it must be joined before the scope ends and destroys it.
        // Changes it did not get to are left to the destructor.
        saver.join();
    }
    Prefs reloaded(dir.path());
    for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(reloaded.get_int("color" + std::to_string(k)), kRounds);
        EXPECT_EQ(reloaded.get_string("plate" + std::to_string(k)),
                  std::string(kRounds % 8 + 1, 'A'));
    }
}

}  // namespace
}  // namespace engine
