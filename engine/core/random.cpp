/*
 * Draws integers and floats from one seeded 64-bit generator, so the same seed and the same order
 * of calls repeat the results.
 */
#include "engine/core/random.h"

namespace engine {

Random& Random::global() {
    static Random r;
    return r;
}

int32_t Random::range(int32_t min, int32_t max) {
    if (max <= min) return min;
    // Widened before subtracting, since the span may not fit 32 bits: -2000000000 to 2000000000
    // spans 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = engine_();
    } while (x >= limit);
    return static_cast<int32_t>(min + static_cast<int64_t>(x % span));
}

float Random::value() {
    // The top 53 bits over 2^53 - 1, so both 0 and 1 can come out.
    return static_cast<float>(static_cast<double>(engine_() >> 11) /
                              static_cast<double>((1ULL << 53) - 1));
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine
