#pragma once
// The stars a completed level earns, one to three: the only home of the
// rule's numbers (docs/architecture.md words the rule). Three stars for a
// clean drive within the par time; each hit, each rule broken and a drive
// over par cost one, and no completed level earns fewer than one.

#include <cstdint>

// What the complete panel shows of a run.
struct LevelResult {
    double seconds = 0;  // from the car's start to the parking zone
    int32_t hits = 0;    // parking: obstacles hit
    int32_t rules_followed = 0;
    int32_t rules_broken = 0;
};

class LevelStars {
  public:
    static constexpr int32_t kMost = 3;
    static constexpr int32_t kLeast = 1;
    static constexpr double kParSeconds = 120;

    static int32_t stars(const LevelResult& result);
};
