/*
 * Keeps one entry per open show, found by the id from begin() or, after attach(), by the ad's
 * response id. Either key can remove the entry, and the result tells the caller whether this call
 * was the one that ended it.
 */
#include "game/ads/FullScreenShows.h"

#include <algorithm>

FullScreenShows::Id FullScreenShows::begin() {
    const Id id = next_++;
    shows_.push_back(Show{id, {}});
    return id;
}

void FullScreenShows::attach(Id show, const std::string& response_id) {
    for (Show& s : shows_)
        if (s.id == show) s.response_id = response_id;
}

bool FullScreenShows::end(Id show) {
    return std::erase_if(shows_, [show](const Show& s) { return s.id == show; }) > 0;
}

bool FullScreenShows::end_of(const std::string& response_id) {
    // A show not yet attached has an empty response id, so an empty argument would otherwise end
    // every such show.
    if (response_id.empty()) return false;
    return std::erase_if(shows_, [&](const Show& s) { return s.response_id == response_id; }) > 0;
}

bool FullScreenShows::showing(const std::string& response_id) const {
    return !response_id.empty() && std::any_of(shows_.begin(), shows_.end(), [&](const Show& s) {
        return s.response_id == response_id;
    });
}
