#include "game/modes/LevelStars.h"

#include <algorithm>

int32_t LevelStars::stars(const LevelResult& result) {
    // Wide enough that no count can overflow the sum.
    const int64_t lost = int64_t{std::max(result.hits, 0)} + std::max(result.rules_broken, 0) +
                         (result.seconds > kParSeconds ? 1 : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(kMost - lost, kLeast, kMost));
}
