#pragma once
// Callbacks posted from other threads (the ad network, consent, analytics)
// and run on the main thread at the start of the next frame, in arrival order.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    static MainThreadQueue& instance();

    // Safe from any thread.
    void post(std::function<void()> fn);
    // Main thread: runs everything posted so far (posts made while running wait
    // for the next drain); one that throws is logged and the others still run.
    // Returns how many ran.
    size_t drain();
    size_t size() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
