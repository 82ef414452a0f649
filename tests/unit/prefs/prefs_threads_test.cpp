/*
 * Checks that the store's background flusher writes changes without a save, and that saves running
 * beside the setters lose nothing. The first two tests poll the file until the expected value
 * shows up, since the moment of the flush is not fixed. The last one sets values on one thread
 * while another saves, then opens the folder again to compare.
 */
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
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
    EXPECT_TRUE(prefs_test::wait_for(
        [&] { return prefs_test::file_holds(dir.main(), "UserMoney", 2800); }));
    // The flusher goes back to sleep and wakes again for the next change.
    prefs.set_int("UserMoney", 2000);
    EXPECT_TRUE(prefs_test::wait_for(
        [&] { return prefs_test::file_holds(dir.main(), "UserMoney", 2000); }));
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
