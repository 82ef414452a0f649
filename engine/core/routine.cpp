/*
 * Ties coroutines to the routine runner of the current World. Awaiting a wait stores its condition
 * and the frame number in the coroutine's promise, where the runner reads them to decide when to
 * resume. A RoutineHandle holds only an id and asks the runner again on each call.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to learn its type. Once logged, the coroutine goes on to its final suspend
        // point, so the runner finds it done.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::running() const {
    World* w = World::current_or_null();
    return w && id_ && w->routines().running(id_);
}

void RoutineHandle::stop() const {
    if (World* w = World::current_or_null()) w->routines().stop(id_);
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    const TimeState& t = World::current().time_state();
    Wait w = std::move(wait);
    // The duration becomes a deadline here, counted from the co_await: wait_seconds(2) awaited at
    // time 10 gives 12.
    if (w.kind == WaitKind::GameSeconds) w.until += t.time;
    if (w.kind == WaitKind::RealSeconds) w.until += t.unscaled_time;
    h.promise().wait = std::move(w);
    // The runner resumes only in a later frame than this one, so even wait_seconds(0) takes a
    // frame.
    h.promise().suspended_frame = t.frame_count;
}

WaitAwaiter wait_seconds(double seconds) {
    return WaitAwaiter{Wait{WaitKind::GameSeconds, seconds, {}}};
}
WaitAwaiter wait_realtime(double seconds) {
    return WaitAwaiter{Wait{WaitKind::RealSeconds, seconds, {}}};
}
WaitAwaiter next_frame() {
    return WaitAwaiter{Wait{WaitKind::NextFrame, 0, {}}};
}
WaitAwaiter wait_until(std::function<bool()> predicate) {
    return WaitAwaiter{Wait{WaitKind::Until, 0, std::move(predicate)}};
}

RoutineHandle start_routine(Component* owner, Routine routine) {
    // On this return the routine parameter still owns the frame and destroys it before its first
    // step.
    if (!owner || !owner->alive()) {
        Log::error("start_routine: the owner is missing or destroyed; the routine does not run");
        return {};
    }
    World& w = World::current();
    return w.routines().start(*owner, std::move(routine));
}

void stop_all_routines(const Component* owner) {
    if (!owner) return;
    if (World* w = World::current_or_null()) w->routines().stop_all(*owner);
}

void start_routine_for_op(Component& owner, Routine routine) {
    start_routine(&owner, std::move(routine));
}

}  // namespace engine
