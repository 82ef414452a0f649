#pragma once
// Counters the game raises (coins, reward totals) stop at the 32-bit limits:
// a player who keeps collecting must never see the balance wrap to negative.

#include <cstdint>
#include <limits>

namespace engine {

constexpr int32_t saturating_add(int32_t a, int64_t b) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // Compared before adding, so a huge b cannot overflow the 64-bit sum either.
    if (b > kMax - a) return static_cast<int32_t>(kMax);
    if (b < kMin - a) return static_cast<int32_t>(kMin);
    return static_cast<int32_t>(a + b);
}

}  // namespace engine
