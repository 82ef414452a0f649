#include "engine/core/main_thread_queue.h"

#include <string>

#include "engine/core/guarded_call.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

size_t MainThreadQueue::drain() {
    // The batch is local so that a callback which drains again, or throws,
    // cannot run anything twice.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        batch.swap(pending_);
    }
    for (auto& fn : batch)
        guarded_call([] { return std::string("a callback posted to the main thread"); }, fn);
    const size_t n = batch.size();
    batch.clear();
    // Hand the storage back so steady posting does not allocate every frame.
    std::lock_guard lock(mutex_);
    if (pending_.empty()) pending_.swap(batch);
    return n;
}

size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

}  // namespace engine
