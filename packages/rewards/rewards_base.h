#pragma once
// What timed and daily rewards share: the list of rewards, the claim times
// kept in the preference store, the claim operation and its notification,
// and the reward panel. The kinds differ only in when a reward opens for a
// claim (opens_at) and in the prefix of their store keys.
//
// The panel: claim_buttons, countdown_texts and amount_texts hold one
// element per reward, in list order. Every frame each button is made
// interactable exactly while its reward can be claimed, its countdown reads
// "Claim" or the time left as HH:MM:SS, and its amount text names the
// reward ("100 coins"). The buttons' on_click bindings call `claim` with
// their index. Arrays of other lengths than the list: the panel uses the
// length they have in common, with one warning when the component starts.
//
// Claim times are stored under "<prefix>.<save_id>.<index>", so save_id must
// differ between components of one kind.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "packages/rewards/claim_notification.h"
#include "packages/rewards/claim_times.h"
#include "packages/rewards/reward.h"

namespace rewards {

class RewardsBase : public engine::Behaviour {
    ENGINE_COMPONENT(RewardsBase, engine::Behaviour)
    static void describe(engine::TypeInfo<RewardsBase>& t);

    std::vector<Reward> rewards;
    std::string save_id = "main";
    std::vector<engine::Ref<engine::Button>> claim_buttons;
    std::vector<engine::Ref<engine::Text>> countdown_texts;
    std::vector<engine::Ref<engine::Text>> amount_texts;

    // Returns an id for remove_listener. Listeners hear the index of each
    // reward claimed, after its claim is saved.
    int add_listener(ClaimNotification::Listener listener);
    void remove_listener(int id);

    // nullptr, with an error in the log, when there is no such reward.
    const Reward* get_reward(int32_t index) const;
    // False for an index out of range (with an error in the log).
    bool is_claimable(int32_t index);
    // Seconds until the reward can be claimed: 0 when it can be now, -1 for
    // an index out of range (with an error in the log).
    int64_t seconds_left(int32_t index);
    // Claims the reward when it can be claimed: stores the time, flushes the
    // store, then tells the listeners. Otherwise a warning and nothing.
    bool claim(int32_t index);

    // How many rewards the panel shows: the length all its arrays share.
    size_t panel_length() const;

    void awake() override;
    void start() override;
    void update() override;
    void on_destroy() override;

  protected:
    // The first second at which reward `index` (in range) can be claimed;
    // `now` or earlier when it can be now. Claims in `claims()` are never
    // later than `now`.
    virtual int64_t opens_at(size_t index, int64_t now) const = 0;
    // The start of this kind's store keys, e.g. "rewards.timed".
    virtual const char* key_prefix() const = 0;
    // Where this kind keeps its single instance.
    virtual RewardsBase*& instance_slot() = 0;

    const ClaimTimes& claims() const { return claims_; }
    // "TimedRewards on /Panel", for log lines.
    std::string owner() const;

  private:
    bool check_index(int32_t index, const char* what) const;
    // Reads the claim times if the list or save_id changed, and settles
    // claims the clock has gone back past.
    void prepare(int64_t now);
    void refresh_panel(size_t index, int64_t now);

    ClaimTimes claims_;
    ClaimNotification notification_;
};

}  // namespace rewards
