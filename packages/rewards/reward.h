#pragma once
// One entry of a reward list: how much of what the player gets for a claim.
// A record, so content files fill the lists.

#include <cstdint>
#include <string>

#include "engine/core/value_type.h"

namespace rewards {

struct Reward {
    static constexpr const char* kTypeName = "Reward";
    static void describe(engine::RecordInfo<Reward>& r);

    // What is given, e.g. "coins".
    std::string unit;
    int32_t reward = 0;

    // "100 coins"; just the amount when the unit is empty.
    std::string label() const;
};

}  // namespace rewards
