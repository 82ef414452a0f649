#pragma once
// Seedable random numbers; one generator for the game, so `--seed` repeats a run.

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eed) : engine_(seed) {}
    static Random& global();

    void seed(uint64_t s) { engine_.seed(s); }
    // Integer in [min, max); min when the range is empty.
    int32_t range(int32_t min, int32_t max);
    // Float in [min, max].
    float range(float min, float max);
    // Float in [0, 1].
    float value();

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
