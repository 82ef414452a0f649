#pragma once
// Callbacks posted from other threads (the ad network, consent, analytics)
// and run on the main thread at the start of the next frame, in arrival order.

#include <functional>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.h"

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

// Wraps a handler of a callback that arrives on another thread: calling the
// result (from any thread) posts the handler with copies of its arguments to
// the main thread, where it runs only if `owner` is still alive then. A
// service that answers after its requester was destroyed thus touches nothing.
template <class C, class F>
auto on_main_thread(Ref<C> owner, F handler) {
    return [owner, handler = std::move(handler)](auto&&... args) {
        MainThreadQueue::instance().post(
            [owner, handler, copied = std::make_tuple(std::decay_t<decltype(args)>(args)...)] {
                if (C* target = owner.get())
                    std::apply([&](const auto&... a) { handler(*target, a...); }, copied);
            });
    };
}

}  // namespace engine
