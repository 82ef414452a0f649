#pragma once
// Resumable operations as C++20 coroutines. A routine is a member function
// returning Routine; start_routine() runs its first step at once, then the
// World resumes it each frame once its wait is over. It never resumes on a
// destroyed component or one whose object was deactivated.

#include <coroutine>
#include <cstdint>
#include <functional>

#include "engine/core/ref.h"

namespace engine {

class Component;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        Wait wait;
        int64_t suspended_frame = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    // Gives up ownership of the coroutine frame (to the routine runner).
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

  private:
    Handle handle_ = nullptr;
};

// A started routine; stop() ends it. Reads as not running once it ended.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    bool running() const;
    void stop() const;
    uint64_t id() const { return id_; }

  private:
    uint64_t id_ = 0;
};

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Waits that many seconds of game time (held while the time scale is 0).
WaitAwaiter wait_seconds(double seconds);
// Waits that many seconds of real time.
WaitAwaiter wait_realtime(double seconds);
// Waits for the next frame.
WaitAwaiter next_frame();
// Waits until the predicate holds, checked once a frame from the next frame on.
WaitAwaiter wait_until(std::function<bool()> predicate);

RoutineHandle start_routine(Component* owner, Routine routine);
void stop_all_routines(const Component* owner);

}  // namespace engine
