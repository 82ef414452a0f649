#pragma once
// When each reward of a list was last claimed, kept in the preference store
// as texts holding unix seconds, one key per reward:
// "<prefix>.<save id>.<index>".
// A stored text that is not a time is reported once, when read, and the
// reward counts as never claimed until it is claimed again.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rewards {

class ClaimTimes {
  public:
    // Reads the times of rewards 0 to count - 1. `owner` names the rewards
    // component in log lines.
    void load(const std::string& prefix, const std::string& save_id, size_t count,
              std::string owner);
    // Whether load() was last called with these (and any prefix).
    bool holds(const std::string& save_id, size_t count) const;

    size_t size() const { return times_.size(); }
    // When reward `index` was last claimed; nothing if never (or out of range).
    std::optional<int64_t> at(size_t index) const;
    // The reward claimed last and when; the higher index between equal times.
    std::optional<std::pair<size_t, int64_t>> latest() const;

    // A claim later than `now` means the clock was set back: it counts as
    // made now, and is stored so, so it never locks a reward for longer
    // than a fresh claim would.
    void settle(int64_t now);
    // Stores the claim and flushes the store.
    void record(size_t index, int64_t time);

    std::string key(size_t index) const;

  private:
    std::string save_id_;
    std::string key_base_;
    std::string owner_;
    std::vector<std::optional<int64_t>> times_;
};

}  // namespace rewards
