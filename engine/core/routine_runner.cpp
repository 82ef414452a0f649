/*
 * Owns the coroutine frames of started routines, one per slot, and resumes those that are due.
 * Ending a routine marks its slot dead, and sweep() later drops the slot and destroys the frame.
 * While running_depth_ is above 0, stop() and stop_all() leave the sweep to the outer call,
 * because the frame being stopped may be the one executing and the loop in resume_due() relies on
 * its indices.
 */
#include "engine/core/routine_runner.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"

namespace engine {

RoutineRunner::~RoutineRunner() {
    clear();
}

RoutineHandle RoutineRunner::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint64_t id = next_id_++;
    slots_.push_back(Slot{id, h, Ref<Component>(&owner)});
    // The first step runs now; the slot is found again by id because the
    // step may start further routines and move the vector.
    ++running_depth_;
    h.resume();
    --running_depth_;
    if (h.done()) stop(id);
    if (running_depth_ == 0) sweep();
    return RoutineHandle(id);
}

bool RoutineRunner::running(uint64_t id) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [id](const Slot& s) { return s.id == id && !s.dead; });
}

void RoutineRunner::stop(uint64_t id) {
    for (Slot& s : slots_)
        if (s.id == id) s.dead = true;
    if (running_depth_ == 0) sweep();
}

void RoutineRunner::stop_all(const Component& owner) {
    // Slots whose owner is already destroyed are marked too, whichever component was passed.
    for (Slot& s : slots_)
        if (s.owner.get() == &owner || !s.owner) s.dead = true;
    if (running_depth_ == 0) sweep();
}

bool RoutineRunner::wait_over(const Routine::promise_type& p, const TimeState& time) {
    // Holds a routine to one step a frame: suspended in frame 7, it waits for frame 8 even if its
    // time is up.
    if (time.frame_count <= p.suspended_frame) return false;
    switch (p.wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameSeconds:
            return time.time + kTimeEpsilon >= p.wait.until;
        case WaitKind::RealSeconds:
            return time.unscaled_time + kTimeEpsilon >= p.wait.until;
        case WaitKind::Until:
            // An empty predicate counts as met, since calling an empty std::function would throw.
            return !p.wait.predicate || p.wait.predicate();
    }
    return false;
}

void RoutineRunner::step(Slot& slot, const TimeState& time) {
    Component* owner = slot.owner.get();
    // An inactive owner ends the routine for good; activating the object again does not bring it
    // back.
    if (!owner || !owner->game_object().active_in_hierarchy()) {
        slot.dead = true;
        return;
    }
    bool over = false;
    // A wait_until predicate that throws ends its routine.
    if (!guarded_call([&] { return "the wait_until of a routine on " + owner->name(); },
                      [&] { over = wait_over(slot.handle.promise(), time); })) {
        slot.dead = true;
        return;
    }
    if (!over) return;
    Routine::Handle h = slot.handle;
    uint64_t id = slot.id;
    h.resume();
    if (h.done()) stop(id);
}

void RoutineRunner::resume_due(const TimeState& time) {
    ++running_depth_;
    // Routines started during this pass ran their first step already.
    size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        if (slots_[i].dead) continue;
        // Stepped through a copy, because the routine may start others and make slots_ reallocate,
        // leaving a reference dangling.
        Slot copy = slots_[i];
        step(copy, time);
        // step() sets dead on the copy only, so the mark is carried back; stop() marks the stored
        // slot itself by id.
        if (copy.dead) slots_[i].dead = true;
    }
    --running_depth_;
    sweep();
}

size_t RoutineRunner::count() const {
    return static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.dead; }));
}

void RoutineRunner::sweep() {
    auto dead =
        std::stable_partition(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.dead; });
    // The slots leave the list before a frame is destroyed, so a nested stop() and its sweep
    // cannot destroy the same frame twice.
    std::vector<Routine::Handle> ended;
    for (auto it = dead; it != slots_.end(); ++it) ended.push_back(it->handle);
    slots_.erase(dead, slots_.end());
    // Destroying a frame runs destructors of its locals, which may stop more routines.
    for (Routine::Handle h : ended) h.destroy();
}

void RoutineRunner::clear() {
    for (Slot& s : slots_) s.dead = true;
    sweep();
}

}  // namespace engine
