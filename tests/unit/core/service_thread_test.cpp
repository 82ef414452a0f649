/*
 * Checks a queue of delayed tasks driven by a game clock: post_after() takes a delay in seconds,
 * and advance() moves the clock and returns once the tasks then due have run. The fixture's tests
 * share one process-wide instance, whose tasks run on a worker thread. The last test builds its
 * own service with a thread starter that throws, and its tasks run on the caller inside advance().
 */
#include "engine/core/service_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class ServiceThreads : public ::testing::Test {
  protected:
    void SetUp() override { service().reset(); }
    // Queued tasks hold references to a test's locals, which are gone by now, so none may be left
    // for a later test's advance() to run.
    void TearDown() override { service().reset(); }
    static engine::ServiceThread& service() { return engine::ServiceThread::instance(); }
};

TEST_F(ServiceThreads, TasksRunOnTheWorkerOnlyOnceTheClockReachesThem) {
    std::vector<int> ran;  // written by the worker, read after advance() has returned
    std::thread::id worker;
    // Posted before the 0.2 s task yet run after it: due time decides first, and tasks 2 and 3,
    // both due at 0.5, keep their posting order.
    service().post_after(0.5, [&] {
        ran.push_back(2);
        worker = std::this_thread::get_id();
    });
    service().post_after(0.2, [&] { ran.push_back(1); });
    service().post_after(0.5, [&] { ran.push_back(3); });
    service().advance(0.1);
    EXPECT_TRUE(ran.empty());
    // The extra 1e-9 puts the clock just past 0.2, so rounding cannot leave the task undue; the
    // step of 0.3 then ends just past 0.5.
    service().advance(0.1 + 1e-9);
    EXPECT_EQ(ran, std::vector<int>{1});
    service().advance(0.3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(service().pending(), 0u);
}

TEST_F(ServiceThreads, TasksPostedByTasksRunInTheSameAdvanceWhenDue) {
    std::vector<int> ran;
    service().post_after(0.1, [&] {
        ran.push_back(1);
        service().post_after(0, [&] { ran.push_back(2); });
        service().post_after(1, [&] { ran.push_back(3); });
    });
    service().advance(0.2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    service().advance(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(ServiceThreads, ResetDropsPendingTasksAndRestartsTheClock) {
    bool ran = false;
    service().post_after(1, [&] { ran = true; });
    service().advance(0.5);
    service().reset();
    EXPECT_EQ(service().now(), 0);
    service().advance(2);
    EXPECT_FALSE(ran);
}

TEST_F(ServiceThreads, BadDelaysAndStepsCountAsZero) {
    std::atomic<int> ran{0};
    service().post_after(std::nan(""), [&] { ++ran; });
    service().post_after(-3, [&] { ++ran; });
    // A step that counts as zero still runs what is due, so both tasks run while the clock stays
    // at 0.
    service().advance(-1);
    service().advance(std::nan(""));
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(service().now(), 0);
}

TEST_F(ServiceThreads, PostsFromManyThreadsAllRun) {
    std::atomic<int> ran{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 500; ++i) service().post_after(0.01 * (i % 7), [&] { ++ran; });
            ++finished;
        });
    // The clock moves on while they post, as frames do.
    while (finished.load() < 4) service().advance(0.01);
    for (auto& p : posters) p.join();
    // After the joins no post can come late, and 1 s exceeds the longest delay, 0.01 * 6 = 0.06,
    // so whatever is left of the 4 * 500 tasks runs here.
    service().advance(1);
    EXPECT_EQ(ran.load(), 2000);
}

}  // namespace

// A system out of threads (or the browser build, which has none) must not end
// the game: the services then answer on the main thread, at the same frames.
TEST(ServiceThreadWithoutThreads, RunsTasksInsideAdvanceWhenTheThreadCannotStart) {
    int starts = 0;
    engine::ServiceThread service([&](std::function<void()>) -> std::thread {
        ++starts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "thread");
    });
    std::vector<int> ran;
    std::vector<std::thread::id> ran_on;
    service.post_after(0.2, [&] {
        ran.push_back(1);
        ran_on.push_back(std::this_thread::get_id());
        // Posts from the thread that is already inside advance(), which therefore cannot hold a
        // non-recursive lock while it runs a task.
        service.post_after(0, [&] { ran.push_back(2); });
        service.post_after(1, [&] { ran.push_back(3); });
    });
    EXPECT_TRUE(service.runs_inline());
    service.advance(0.1);
    EXPECT_TRUE(ran.empty());
    service.advance(0.1 + 1e-9);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(ran_on, std::vector<std::thread::id>{std::this_thread::get_id()});
    service.advance(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(starts, 1) << "a failed start is not retried on every post";
    EXPECT_EQ(service.pending(), 0u);
}
