#pragma once
// Rewards that open again a while after each claim: every reward of the
// list has its own claim time and can be claimed again interval_seconds
// after it; one never claimed can be claimed at once.

#include "packages/rewards/rewards_base.h"

namespace rewards {

class TimedRewards : public RewardsBase {
    ENGINE_COMPONENT(TimedRewards, RewardsBase)
    static void describe(engine::TypeInfo<TimedRewards>& t);

    // The live one, for the game's listeners; nullptr when there is none.
    static TimedRewards* instance() { return static_cast<TimedRewards*>(instance_); }

    // Below 0 counts as 0, with a warning when the component starts.
    int32_t interval_seconds = 3600;

    void start() override;

  protected:
    int64_t opens_at(size_t index, int64_t now) const override;
    const char* key_prefix() const override { return "rewards.timed"; }
    RewardsBase*& instance_slot() override { return instance_; }

  private:
    static inline RewardsBase* instance_ = nullptr;
};

}  // namespace rewards
