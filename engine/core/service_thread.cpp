#include "engine/core/service_thread.h"

#include <cmath>
#include <string>

#include "engine/core/guarded_call.h"
#include "engine/core/log.h"
#include "engine/core/threading.h"

namespace engine {

ServiceThread& ServiceThread::instance() {
    static ServiceThread thread;
    return thread;
}

ServiceThread::ServiceThread()
    : ServiceThread([](std::function<void()> work) { return std::thread(std::move(work)); }) {}

ServiceThread::ServiceThread(Starter starter)
    : inline_(!kHasThreads), starter_(std::move(starter)) {}

ServiceThread::~ServiceThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_worker_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ServiceThread::post_after(double delay_seconds, Task task) {
    if (!(delay_seconds >= 0) || !std::isfinite(delay_seconds)) delay_seconds = 0;
    {
        std::lock_guard lock(mutex_);
        ensure_worker();
        tasks_.push(Entry{now_ + delay_seconds, next_order_++, std::move(task)});
    }
    wake_worker_.notify_one();
}

double ServiceThread::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ServiceThread::advance(double real_seconds) {
    std::unique_lock lock(mutex_);
    if (real_seconds > 0 && std::isfinite(real_seconds)) now_ += real_seconds;
    if (inline_) return run_due_inline(lock);
    if (!has_due_task() && !running_task_) return;
    wake_worker_.notify_one();
    settled_.wait(lock, [this] { return !has_due_task() && !running_task_; });
}

void ServiceThread::reset() {
    decltype(tasks_) dropped;
    {
        std::unique_lock lock(mutex_);
        // A task on its way finishes first: it may still be holding what it captured.
        settled_.wait(lock, [this] { return !running_task_; });
        dropped.swap(tasks_);
        now_ = 0;
    }
    // Outside the lock: what the tasks captured may post again as it goes.
}

size_t ServiceThread::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

bool ServiceThread::runs_inline() const {
    std::lock_guard lock(mutex_);
    return inline_;
}

bool ServiceThread::has_due_task() const {
    return !tasks_.empty() && tasks_.top().due <= now_;
}

void ServiceThread::ensure_worker() {
    // Started on the first post, so a run that never uses a service never has the thread.
    if (inline_ || worker_.joinable()) return;
    try {
        worker_ = starter_([this] { work(); });
    } catch (const std::exception& e) {
        inline_ = true;
        Log::error(std::string("the service thread cannot start (") + e.what() +
                   "); the services answer on the main thread");
    }
}

ServiceThread::Task ServiceThread::take_due_task() {
    Task task = std::move(const_cast<Entry&>(tasks_.top()).task);
    tasks_.pop();
    return task;
}

// Tasks posted by a task run in the same call when they are due by then, as
// on the worker.
void ServiceThread::run_due_inline(std::unique_lock<std::mutex>& lock) {
    while (has_due_task()) {
        Task task = take_due_task();
        lock.unlock();
        guarded_call([] { return std::string("a service task"); }, task);
        task = nullptr;
        lock.lock();
    }
}

void ServiceThread::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_worker_.wait(lock, [this] { return stopping_ || has_due_task(); });
        if (stopping_) return;
        Task task = take_due_task();
        running_task_ = true;
        lock.unlock();
        guarded_call([] { return std::string("a service task"); }, task);
        // Destroyed before the frame goes on: what it captured may belong to the game.
        task = nullptr;
        lock.lock();
        running_task_ = false;
        settled_.notify_all();
    }
}

}  // namespace engine
