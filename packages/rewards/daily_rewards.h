#pragma once
// A reward a day along a streak: the first claim takes reward 0, and each
// later one the reward after the last claimed (back to 0 after the end of
// the list), at most once per local calendar day. A day without a claim
// ends the streak: the next claim takes reward 0 again. Only the reward of
// the streak's next day can be claimed; the countdowns of the others show
// when their day would come if the player claims every day.
//
// With the clock set back before the last claim, that claim counts as made
// today (the next reward opens tomorrow); claims made after the new time all
// count as made now, and the streak goes on from the highest-numbered of
// them.

#include "packages/rewards/rewards_base.h"

namespace rewards {

class DailyRewards : public RewardsBase {
    ENGINE_COMPONENT(DailyRewards, RewardsBase)

    // The live one, for the game's listeners; nullptr when there is none.
    static DailyRewards* instance() { return static_cast<DailyRewards*>(instance_); }

  protected:
    int64_t opens_at(size_t index, int64_t now) const override;
    const char* key_prefix() const override { return "rewards.daily"; }
    RewardsBase*& instance_slot() override { return instance_; }

  private:
    struct Streak {
        size_t next = 0;
        bool claimed_today = false;
    };
    Streak streak(int64_t now) const;

    static inline RewardsBase* instance_ = nullptr;
};

}  // namespace rewards
