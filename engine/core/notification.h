#pragma once
// Listeners told of an event, with its arguments, in the order they were
// added. Listeners may add and remove listeners while they are being told:
// one removed is not called afterwards, one added waits for the next event.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Notification {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for remove().
    int add(Listener listener) {
        const int id = next_id_++;
        entries_.push_back({id, std::move(listener)});
        return id;
    }

    // Unknown ids are ignored.
    void remove(int id) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return;
        if (notifying_ > 0)
            it->listener = nullptr;
        else
            entries_.erase(it);
    }

    // Every listener, for a new start (one being told finishes first).
    void clear() {
        for (Entry& e : entries_) e.listener = nullptr;
        if (notifying_ == 0) entries_.clear();
    }

    void notify(Args... args) {
        // Those added from here on wait for the next event.
        const size_t count = entries_.size();
        ++notifying_;
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].listener) continue;
            // A copy: the listener may remove itself, or add others and so
            // move the list, while it runs.
            const Listener listener = entries_[i].listener;
            listener(args...);
        }
        if (--notifying_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
    }

    // The listeners attached.
    size_t size() const {
        return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                 [](const Entry& e) { return bool(e.listener); }));
    }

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

}  // namespace engine
