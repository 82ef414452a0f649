#pragma once
// What the two reward listeners share: while its object is active, a
// listener hears every claim of its kind of reward (timed or daily) and adds
// the claimed amount to its own total in the store, flushed at once. A claim
// made while the listener is inactive is not recorded. Neither total is the
// game's coin balance.
//
// The rewards of the kind must be awake when the listener is enabled: in
// content, the rewards component comes before its listener.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace rewards {
class RewardsBase;
}

class RewardClaimListener : public engine::Behaviour {
    ENGINE_COMPONENT(RewardClaimListener, engine::Behaviour)

  public:
    struct Kind {
        // "timed rewards", for log lines.
        const char* name;
        // The live rewards of the kind, or nullptr.
        rewards::RewardsBase* (*instance)();
        // The store key each claimed amount is added to.
        const char* total_key;
        // Whether the reward's unit and amount go to the log first.
        bool logs_reward;
    };

    void on_enable() override;
    void on_disable() override;

  protected:
    explicit RewardClaimListener(const Kind& kind) : kind_(kind) {}

    // Looks up reward `index` and adds its amount to the total.
    void record_claim(int32_t index);

  private:
    // The rewards that told of the claim; the live instance when not listening.
    rewards::RewardsBase* source() const;

    Kind kind_;
    engine::Ref<rewards::RewardsBase> subscribed_;
    int listener_id_ = 0;
};
