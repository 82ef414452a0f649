#include "packages/rewards/claim_notification.h"

#include <algorithm>

namespace rewards {

int ClaimNotification::add(Listener listener) {
    const int id = next_id_++;
    entries_.push_back({id, std::move(listener)});
    return id;
}

void ClaimNotification::remove(int id) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    if (notifying_ > 0)
        it->listener = nullptr;
    else
        entries_.erase(it);
}

void ClaimNotification::notify(int32_t index) {
    // Those added from here on wait for the next claim.
    const size_t count = entries_.size();
    ++notifying_;
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].listener) continue;
        // A copy: the listener may remove itself, or add others and so move
        // the list, while it runs.
        const Listener listener = entries_[i].listener;
        listener(index);
    }
    if (--notifying_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
}

size_t ClaimNotification::size() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return bool(e.listener); }));
}

}  // namespace rewards
