/*
 * Keeps listeners in a vector and counts nested raises in raising_. While that count is above
 * zero, remove() and clear() only empty entries, so positions stay put until the outermost raise()
 * erases them.
 */
#include "game/customise/ActionNotification.h"

#include <algorithm>

int ActionNotification::attach(Listener listener) {
    entries_.push_back({next_id_, std::move(listener)});
    return next_id_++;
}

void ActionNotification::remove(int id) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    if (raising_ > 0)
        it->listener = nullptr;
    else
        entries_.erase(it);
}

bool ActionNotification::attached() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return static_cast<bool>(e.listener); });
}

void ActionNotification::raise() {
    ++raising_;
    // By index: a listener attached now lands past the end seen here.
    const size_t count = entries_.size();
    // Each listener is called through a copy, which stays valid if it removes itself or an attach
    // reallocates entries_.
    for (size_t i = 0; i < count; ++i)
        if (Listener listener = entries_[i].listener) listener();
    // With one raise inside another, raising_ goes 2, 1, 0; erasing at 1 would shift the outer
    // loop's indexes.
    if (--raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
}

void ActionNotification::clear() {
    if (raising_ > 0)
        for (Entry& e : entries_) e.listener = nullptr;
    else
        entries_.clear();
}
