/*
 * Checks the queue that carries callbacks from other threads to the main thread. post() stores a
 * callback, and drain() runs the stored ones on the calling thread and returns how many it took.
 * The world drains the queue at the start of a tick, so a worker's callback runs before that
 * frame's updates.
 */
#include "engine/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/log.h"
#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

using CoreThreads = CoreTest;

TEST_F(CoreThreads, PostsFromWorkersRunOnDrainInArrivalOrderPerThread) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 2000;
    engine::MainThreadQueue& queue = engine::MainThreadQueue::instance();
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            // t and i are copied because the callback runs later, on the draining thread; seen
            // outlives the final drain and can be captured by reference.
            for (int i = 0; i < kPosts; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
            ++finished;
        });
    // Drain while the workers are still posting, as the frame loop does.
    size_t ran = 0;
    while (finished.load() < kThreads) ran += queue.drain();
    // The loop can end with posts still queued, as a worker may finish just after a drain. Once
    // the workers are joined nothing more can arrive, so one last drain takes the rest and the
    // total is 4 * 2000 = 8000.
    for (std::thread& w : workers) w.join();
    ran += queue.drain();

    EXPECT_EQ(ran, static_cast<size_t>(kThreads * kPosts));
    std::vector<int> in_order(kPosts);
    for (int i = 0; i < kPosts; ++i) in_order[i] = i;
    // Order is promised within one worker's posts. How the workers interleave is left open, hence
    // one list for each.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[t], in_order) << "thread " << t;
}

TEST_F(CoreThreads, PostMadeDuringDrainRunsAtTheNextDrain) {
    engine::MainThreadQueue& queue = engine::MainThreadQueue::instance();
    Events order;
    queue.post([&] {
        order.push_back("first");
        // Left for the next drain, so a callback that posts again cannot keep a single drain going
        // forever.
        queue.post([&] { order.push_back("posted while draining"); });
    });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(order, (Events{"first"}));
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(order, (Events{"first", "posted while draining"}));
}

TEST_F(CoreThreads, WorkerCallbackRunsAtTheStartOfTheNextFrame) {
    Recorder* r = add_live("R");
    r->log_frames = true;
    frames(1);
    take_log();
    std::thread worker([] {
        engine::MainThreadQueue::instance().post([] { event_log().push_back("ad closed"); });
    });
    worker.join();
    // Posting alone runs nothing, even after the worker has ended.
    EXPECT_TRUE(event_log().empty());
    world.tick(0.001);  // short enough to hold no fixed step
    EXPECT_EQ(take_log(), (Events{"ad closed", "R.update", "R.late_update"}));
}

TEST_F(CoreThreads, ThrowingCallbackIsLoggedAndTheOthersRunOnce) {
    engine::MainThreadQueue& queue = engine::MainThreadQueue::instance();
    int runs = 0;
    queue.post([&] { ++runs; });
    queue.post([] { throw std::runtime_error("consent form crashed"); });
    queue.post([&] { ++runs; });
    engine::LogCapture capture;
    // The count includes the callback that threw, while runs reaches 2 because the one behind it
    // still ran.
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, "consent form crashed"));
    // The callback that threw is gone from the queue as well and is not tried again.
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace coretest
