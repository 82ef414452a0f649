#pragma once
// Keeps the started routines of a world in start order and resumes those
// whose wait is over.

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class RoutineRunner {
  public:
    RoutineRunner() = default;
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    bool running(uint64_t id) const;
    void stop(uint64_t id);
    void stop_all(const Component& owner);
    // Resumes each routine whose wait is over, in start order.
    void resume_due(const TimeState& time);
    size_t count() const;
    void clear();

  private:
    struct Slot {
        uint64_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        bool dead = false;
    };
    static bool wait_over(const Routine::promise_type& p, const TimeState& time);
    void step(Slot& slot, const TimeState& time);
    void sweep();

    std::vector<Slot> slots_;
    uint64_t next_id_ = 1;
    int running_depth_ = 0;
};

}  // namespace engine
