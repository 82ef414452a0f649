#pragma once
// The thread on which the platform services (the ad network, its consent
// form, analytics) answer, as the real services do on a phone. Its clock is
// the game's real (unscaled) time, advanced by the frame loop: a task due at
// a time runs on the worker thread, and the frame that reaches that time waits
// until it has run. Headless runs thus deliver every answer in the same frame
// every time, however fast the frames go by. Where no thread can be started
// (the browser build, or a system out of threads) the tasks run on the main
// thread inside advance() instead, at the same frames.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

class ServiceThread {
  public:
    using Task = std::function<void()>;
    // Starts the worker running `work`; throws std::system_error as std::thread does.
    using Starter = std::function<std::thread(std::function<void()> work)>;

    static ServiceThread& instance();

    ServiceThread();
    // For tests: a starter that fails as a system out of threads does.
    explicit ServiceThread(Starter starter);
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // Safe from any thread, tasks included. Tasks due at the same time run in
    // the order they were posted. A negative or NaN delay counts as 0.
    void post_after(double delay_seconds, Task task);
    // Seconds of real time since the clock started.
    double now() const;

    // Main thread, once a frame: moves the clock on and returns once every
    // task due by then (and every task those post that is due too) has run.
    void advance(double real_seconds);
    // Drops every pending task and restarts the clock at 0 (a fresh run or a test).
    void reset();
    size_t pending() const;
    // True once the tasks run on the main thread, inside advance().
    bool runs_inline() const;

  private:
    struct Entry {
        double due;
        uint64_t order;
        Task task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.order > b.order;
        }
    };

    bool has_due_task() const;
    void ensure_worker();
    void work();
    Task take_due_task();
    void run_due_inline(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_worker_;
    std::condition_variable settled_;
    std::priority_queue<Entry, std::vector<Entry>, Later> tasks_;
    double now_ = 0;
    uint64_t next_order_ = 0;
    bool running_task_ = false;
    bool stopping_ = false;
    bool inline_ = false;
    Starter starter_;
    std::thread worker_;
};

}  // namespace engine
