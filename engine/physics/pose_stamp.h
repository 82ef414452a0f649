#pragma once
// Tells that code moved an object: the change counts of the object and its
// ancestors, summed, and which parent each of them has. Counts only grow, so
// any write along the way (position, rotation, scale) or a reparenting gives
// a different stamp. Checked for every static collider each step, so it is
// kept inline and small.

#include <cstdint>

#include "engine/core/game_object.h"

namespace engine {

struct PoseStamp {
    uint64_t changes = 0;
    uint64_t chain = 0;
    bool operator==(const PoseStamp&) const = default;
};

// Walks from `from` up to, not including, `stop` (to the root when stop is null).
inline PoseStamp pose_stamp(const GameObject& from, const GameObject* stop) {
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
    PoseStamp stamp;
    for (const GameObject* at = &from; at && at != stop; at = at->parent()) {
        stamp.changes += at->transform().change_count();
        stamp.chain = (stamp.chain ^ reinterpret_cast<uintptr_t>(at->parent())) * kMix + 1;
    }
    return stamp;
}

}  // namespace engine
