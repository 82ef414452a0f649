/*
 * Binds a reward's two content fields and builds the text that the panel shows as its amount.
 */
#include "packages/rewards/reward.h"

namespace rewards {

void Reward::describe(engine::RecordInfo<Reward>& r) {
    r.field("unit", &Reward::unit);
    r.field("reward", &Reward::reward);
}

std::string Reward::label() const {
    std::string text = std::to_string(reward);
    if (!unit.empty()) text += " " + unit;
    return text;
}

}  // namespace rewards
