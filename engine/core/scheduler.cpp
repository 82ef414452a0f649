/*
 * Keeps delayed operations in a vector arranged as a heap, with the next run at the front.
 * schedule looks the name up once and stores the operation with the target's handle, not its
 * pointer, so run_due can tell when the target is gone. Code that erases from the middle must
 * rebuild the heap before the next push or pop.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/guarded_call.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Reversed on purpose, because the standard heap functions put the greatest element in front. Of
// requests 3 and 5, both due at 2.0, request 5 is the later one, so 3 comes out first.
bool Scheduler::later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.request > b.request;
}

bool Scheduler::schedule(Component& target, const std::string& op_name, double delay, double now) {
    const ClassInfo& type = target.class_info();
    const OpInfo* op = type.find_op(op_name);
    if (!op) {
        Log::error("schedule: " + type.name() + " has no operation named \"" + op_name + "\"");
        return false;
    }
    if (op->arg != ArgKind::None) {
        Log::error("schedule: " + type.name() + "." + op_name +
                   " takes an argument and cannot be scheduled");
        return false;
    }
    // A negative delay counts as 0. The entry points into the class's operation list, so that list
    // must not change afterwards.
    heap_.push_back(Entry{now + std::max(0.0, delay), next_request_++, target.handle(), op});
    std::push_heap(heap_.begin(), heap_.end(), later);
    return true;
}

void Scheduler::cancel(const Component& target, const std::string& op_name) {
    size_t before = heap_.size();
    std::erase_if(heap_, [&](const Entry& e) {
        return e.target == target.handle() && e.op->name == op_name;
    });
    if (heap_.size() != before) std::make_heap(heap_.begin(), heap_.end(), later);
}

bool Scheduler::is_scheduled(const Component& target, const std::string& op_name) const {
    return std::any_of(heap_.begin(), heap_.end(), [&](const Entry& e) {
        return e.target == target.handle() && e.op->name == op_name;
    });
}

void Scheduler::run_due(double now) {
    // Numbers from here on belong to requests made by the operations run below. Without this
    // limit, an operation that schedules itself with no delay would keep the loop going forever.
    const uint64_t first_new = next_request_;
    std::vector<Entry> requested_meanwhile;
    while (!heap_.empty() && heap_.front().due <= now + kTimeEpsilon) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        // Copied out first, since the operation may schedule or cancel and so change heap_.
        Entry e = heap_.back();
        heap_.pop_back();
        if (e.request >= first_new) {
            requested_meanwhile.push_back(e);
            continue;
        }
        auto* target = static_cast<Component*>(resolve_handle(e.target));
        if (!target) continue;  // destroyed: its runs end with it
        const auto what = [&] {
            return "scheduled " + target->class_info().name() + "." + e.op->name + " on " +
                   target->name();
        };
        guarded_call(what, [&] { e.op->invoke(target, OpArg{}); });
    }
    for (const Entry& e : requested_meanwhile) {
        heap_.push_back(e);
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
}

void Scheduler::drop_ended() {
    size_t before = heap_.size();
    std::erase_if(heap_, [](const Entry& e) { return resolve_handle(e.target) == nullptr; });
    if (heap_.size() != before) std::make_heap(heap_.begin(), heap_.end(), later);
}

}  // namespace engine
