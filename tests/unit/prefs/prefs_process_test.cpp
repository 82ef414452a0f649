#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "tests/unit/prefs/prefs_test_support.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// The child saves as fast as it can and reports each finished save; the kill
// lands anywhere in the save sequence. prefs.json is replaced only by rename,
// so it always holds the last reported save or the one in flight, and loading
// never needs the backup or logs an error.
TEST(PrefsProcessTest, KillDuringSavesLeavesAValidStore) {
    const std::string plate(64, 'Q');
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> delay_ms(0, 30);
    for (int round = 0; round < 16; ++round) {
        const int delay = delay_ms(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill after " + std::to_string(delay) +
                     " ms");
        TempDir dir;
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = spawn([&] {
            ::close(fds[0]);
            Prefs prefs(dir.path());
            for (int i = 0; i < 200; ++i) prefs.set_string("plate" + std::to_string(i), plate);
            for (int32_t i = 1;; ++i) {
                prefs.set_int("counter", i);
                prefs.save();
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        });
        ASSERT_GT(pid, 0);
        ::close(fds[1]);
        int32_t last = 0;
        const bool started = read_counter(fds[0], &last);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        kill_and_wait(pid);
        for (int32_t next; read_counter(fds[0], &next);) last = next;
        ::close(fds[0]);
        ASSERT_TRUE(started);

        LogCapture log;
        Prefs prefs(dir.path());
        EXPECT_EQ(log.count(LogLevel::Error), 0);
        const int32_t counter = prefs.get_int("counter");
        EXPECT_TRUE(counter == last || counter == last + 1)
            << "loaded " << counter << ", last reported save " << last;
        EXPECT_EQ(prefs.get_string("plate199"), plate);
        EXPECT_TRUE(prefs_test::decode_file(dir.main()));
        if (std::filesystem::exists(dir.backup())) {
            EXPECT_TRUE(prefs_test::decode_file(dir.backup()));
        }
    }
}

}  // namespace
}  // namespace engine
