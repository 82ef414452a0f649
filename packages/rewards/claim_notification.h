#pragma once
// The listeners told of each claim, with the index of the reward claimed.
// Listeners may add and remove listeners while they are being told: one
// removed is not called afterwards, one added waits for the next claim.

#include <cstdint>
#include <functional>
#include <vector>

namespace rewards {

class ClaimNotification {
  public:
    using Listener = std::function<void(int32_t index)>;

    // Returns an id for remove().
    int add(Listener listener);
    // Unknown ids are ignored.
    void remove(int id);
    void notify(int32_t index);
    size_t size() const;

  private:
    struct Entry {
        int id;
        // Emptied when removed during a notification; erased once it is over.
        Listener listener;
    };

    std::vector<Entry> entries_;
    int next_id_ = 1;
    int notifying_ = 0;
};

}  // namespace rewards
