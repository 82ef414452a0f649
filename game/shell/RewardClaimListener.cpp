/*
 * Adds claimed rewards to a stored total: enabling subscribes to the rewards object, each claim
 * arrives as an index in record_claim, and disabling unsubscribes.
 */
#include "game/shell/RewardClaimListener.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/saturating.h"
#include "packages/rewards/rewards_base.h"

void RewardClaimListener::on_enable() {
    rewards::RewardsBase* rewards = kind_.instance();
    if (!rewards) {
        engine::Log::error(class_info().name() + " on " + game_object().path() + ": there are no " +
                           kind_.name + " to listen to; their claims are not recorded");
        return;
    }
    // The callback holds a Ref and tests it on each call, not a bare this, so a claim arriving
    // after the listener is gone does nothing.
    const engine::Ref<RewardClaimListener> self(this);
    listener_id_ = rewards->add_listener([self](int32_t index) {
        if (RewardClaimListener* listener = self.get()) listener->record_claim(index);
    });
    subscribed_ = rewards;
}

void RewardClaimListener::on_disable() {
    // Unsubscribes from the object that issued the id, even if kind_.instance() now returns
    // another one.
    if (rewards::RewardsBase* rewards = subscribed_.get()) rewards->remove_listener(listener_id_);
    subscribed_ = nullptr;
    listener_id_ = 0;
}

rewards::RewardsBase* RewardClaimListener::source() const {
    // The index belongs to the rewards object that sent it, so that one is preferred.
    if (rewards::RewardsBase* rewards = subscribed_.get()) return rewards;
    return kind_.instance();
}

void RewardClaimListener::record_claim(int32_t index) {
    rewards::RewardsBase* rewards = source();
    if (!rewards) {
        engine::Log::error(class_info().name() + " on " + game_object().path() + ": there are no " +
                           kind_.name + " to look reward " + std::to_string(index) + " up in");
        return;
    }
    const rewards::Reward* reward = rewards->get_reward(index);
    if (!reward) return;
    if (kind_.logs_reward) {
        engine::Log::info(reward->unit);
        engine::Log::info(std::to_string(reward->reward));
    }
    engine::Prefs& prefs = engine::Prefs::current();
    // A first claim starts from 0, and a total at the integer limit stays there instead of
    // wrapping.
    prefs.set_int(kind_.total_key,
                  engine::saturating_add(prefs.get_int(kind_.total_key, 0), reward->reward));
    prefs.save();
}
