#pragma once
// Operations run by name after a delay in game time. A min-heap keyed by
// (due time, request number): due runs fire in due order, then request order.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
struct OpInfo;

class Scheduler {
  public:
    // Runs `op_name` of the component's class once `delay` seconds of game
    // time from `now`. An unknown name (or one that takes an argument) is an
    // error in the log and schedules nothing.
    bool schedule(Component& target, const std::string& op_name, double delay, double now);
    void cancel(const Component& target, const std::string& op_name);
    bool is_scheduled(const Component& target, const std::string& op_name) const;
    // Fires every run due at `now`; runs requested meanwhile wait for the next call.
    // A run that throws is logged and the others go on.
    void run_due(double now);
    // Forgets the runs of destroyed components, which would never fire.
    void drop_ended();
    size_t pending() const { return heap_.size(); }
    void clear() { heap_.clear(); }

  private:
    struct Entry {
        double due;
        uint64_t request;
        Handle target;
        const OpInfo* op;
    };
    static bool later(const Entry& a, const Entry& b);

    std::vector<Entry> heap_;
    uint64_t next_request_ = 0;
};

}  // namespace engine
