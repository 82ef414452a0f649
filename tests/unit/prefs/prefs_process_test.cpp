#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

// Each test ends a child process that owns a store, the way the game ends,
// and reads back what it left in the parent.

namespace engine {
namespace {

using prefs_test::TempDir;

// The child never returns into the test runner.
template <class Body>
pid_t spawn(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    return pid;
}

int wait_status(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

void kill_and_wait(pid_t pid) {
    ::kill(pid, SIGKILL);
    const int status = wait_status(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

enum class Ending { StoreDestroyed, OnQuit };

TEST(PrefsProcessTest, PendingWritesSurviveANormalEnd) {
    for (Ending ending : {Ending::StoreDestroyed, Ending::OnQuit}) {
        SCOPED_TRACE(ending == Ending::OnQuit ? "on_quit" : "store destroyed");
        TempDir dir;
        const pid_t pid = spawn([&] {
            Prefs prefs(dir.path());
            prefs.set_int("UserMoney", 1200);  // a purchase: no save() of its own
            prefs.set_string("SelectedAlphabets", "ABCD");
            if (ending == Ending::OnQuit) {
                prefs.on_quit();
                ::_exit(0);  // no destructor
            }
        });
        ASSERT_GT(pid, 0);
        const int status = wait_status(pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        LogCapture log;
        Prefs prefs(dir.path());
        EXPECT_EQ(prefs.get_int("UserMoney"), 1200);
        EXPECT_EQ(prefs.get_string("SelectedAlphabets"), "ABCD");
        EXPECT_EQ(log.count(LogLevel::Error), 0);
    }
}

TEST(PrefsProcessTest, FlusherSavesBeforeAKill) {
    TempDir dir;
    const pid_t pid = spawn([&] {
        Prefs prefs(dir.path());
        prefs.set_int("CurrentLevelParkingMode", 4);
        prefs.publish();
        for (;;) ::pause();
    });
    ASSERT_GT(pid, 0);
    const bool flushed = prefs_test::wait_for(
        [&] { return prefs_test::file_holds(dir.main(), "CurrentLevelParkingMode", 4); });
    kill_and_wait(pid);
    ASSERT_TRUE(flushed);

    LogCapture log;
    Prefs prefs(dir.path());
    EXPECT_EQ(prefs.get_int("CurrentLevelParkingMode"), 4);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

// Waits at most 30 s for each report, so a child that cannot save fails the
// test instead of hanging it.
bool read_counter(int fd, int32_t* value) {
    size_t got = 0;
    while (got < sizeof *value) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 30000) <= 0) return false;
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(value) + got, sizeof *value - got);
        if (n == 0) return false;
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) got += static_cast<size_t>(n);
    }
    return true;
}

// Link count and inode, or nullopt when the file is missing.
std::optional<struct stat> stat_of(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st;
}

// In place, as a disk fault or a stray tool would: a file sharing the inode
// is damaged with it.
void damage(const std::filesystem::path& path, bool truncate) {
    const auto size = std::filesystem::file_size(path);
    if (truncate) {
        std::filesystem::resize_file(path, size / 2);
        return;
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(size / 2));
    file << "#scribbled#";
}

// A store of 13 KB, larger than a well-played game's, in few keys: a save
// spends its time on the disk, where the kills should land, not in the JSON.
constexpr int kPlates = 20;
const std::string kPlate(640, 'Q');

bool holds_a_whole_state(const Prefs& prefs) {
    const int32_t counter = prefs.get_int("counter");
    return counter > 0 && prefs.get_string("check") == std::to_string(counter) &&
           prefs.get_string("plate0") == kPlate &&
           prefs.get_string("plate" + std::to_string(kPlates - 1)) == kPlate;
}

struct KillFigures {
    int kills = 0;
    int temporaries_left = 0;  // killed between creating a temporary and its rename
    int ahead_of_report = 0;   // killed after the last rename, before the report
    int restores_held = 0;
};

// The child saves as fast as it can and reports each finished save; the kill
// lands anywhere in the save sequence. After every kill:
// - prefs.json holds the last reported save or the one in flight, and loads
//   without the backup and without an error;
// - prefs.json and prefs.json.bak are two files (one link each);
// - with prefs.json damaged in place, the store comes back whole from the
//   backup, at most one save behind the main file.
TEST(PrefsProcessTest, KillsDuringSavesLeaveAValidStoreAndASeparateBackup) {
    constexpr int kKills = 200;
    // The expected error line of every restore would bury the figures and any failure.
    struct QuietLog {
        QuietLog() { Log::set_print(false); }
        ~QuietLog() { Log::set_print(true); }
    } quiet;
    std::mt19937 rng(std::random_device{}());
    // A save syncs three times: milliseconds on a real disk, far less on tmpfs.
    std::uniform_int_distribution<int> delay_us(0, 4000);
    KillFigures figures;
    for (int round = 0; round < kKills; ++round) {
        const int delay = delay_us(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delay) +
                     " us");
        TempDir dir;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = spawn([&] {
            ::close(fds[0]);
            Prefs prefs(dir.path());
            for (int i = 0; i < kPlates; ++i) prefs.set_string("plate" + std::to_string(i), kPlate);
            for (int32_t i = 1;; ++i) {
                prefs.set_int("counter", i);
                prefs.set_string("check", std::to_string(i));
                prefs.save();
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        });
        ASSERT_GT(pid, 0);
        ::close(fds[1]);
        // From the second save on, both files exist.
        int32_t last = 0;
        const bool started = read_counter(fds[0], &last) && read_counter(fds[0], &last);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        kill_and_wait(pid);
        ++figures.kills;
        for (int32_t next; read_counter(fds[0], &next);) last = next;
        ::close(fds[0]);
        ASSERT_TRUE(started);

        auto temporary_left = [&dir] {
            return std::filesystem::exists(dir.temp()) ||
                   std::filesystem::exists(dir.backup_temp());
        };
        if (temporary_left()) ++figures.temporaries_left;
        const std::optional<struct stat> main = stat_of(dir.main());
        const std::optional<struct stat> backup = stat_of(dir.backup());
        ASSERT_TRUE(main && backup);
        EXPECT_EQ(main->st_nlink, 1u);
        EXPECT_EQ(backup->st_nlink, 1u);
        EXPECT_NE(main->st_ino, backup->st_ino);

        int32_t main_counter = 0;
        {
            LogCapture log;
            Prefs prefs(dir.path());
            EXPECT_EQ(log.count(LogLevel::Error), 0);
            main_counter = prefs.get_int("counter");
            EXPECT_TRUE(main_counter == last || main_counter == last + 1)
                << "loaded " << main_counter << ", last reported save " << last;
            EXPECT_TRUE(holds_a_whole_state(prefs));
            EXPECT_FALSE(temporary_left());
        }
        if (main_counter == last + 1) ++figures.ahead_of_report;

        damage(dir.main(), round % 2 == 0);
        LogCapture log;
        Prefs restored(dir.path());
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.has(LogLevel::Error, "restored from " + dir.backup().string()));
        const int32_t counter = restored.get_int("counter");
        const bool held = holds_a_whole_state(restored) &&
                          (counter == main_counter || counter == main_counter - 1);
        EXPECT_TRUE(held) << "restored " << counter << " beside a main file of " << main_counter;
        if (held) ++figures.restores_held;
    }
    std::printf(
        "[ figures  ] %d kills, %d left a temporary (mid-save), %d after the last rename "
        "before the report; %d of %d restores from the backup held\n",
        figures.kills, figures.temporaries_left, figures.ahead_of_report, figures.restores_held,
        figures.kills);
    EXPECT_EQ(figures.restores_held, kKills);
}

}  // namespace
}  // namespace engine
