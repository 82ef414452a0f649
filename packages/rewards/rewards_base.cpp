/*
 * Runs the claim cycle and the panel for each kind of reward. Queries, claims and the per-frame
 * refresh read the clock once, let prepare bring the claim times in line with that moment, then
 * ask the subclass's opens_at; a reward is open when the answer is not later than now. prepare has
 * to come first, because opens_at counts on no claim lying after now.
 */
#include "packages/rewards/rewards_base.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "packages/rewards/reward_clock.h"

namespace rewards {

namespace {

// Hours keep counting past 99 rather than wrap.
std::string countdown(int64_t seconds) {
    // 3725 seconds reads 01:02:05. Even the largest int64_t has only 16 digits of hours, so the
    // text and its terminator fit.
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void show(const engine::Ref<engine::Text>& text, const std::string& value) {
    // The panel calls this every frame, so a text is set only when its value changes; a reference
    // without a text is skipped.
    engine::Text* t = text.get();
    if (t && t->text() != value) t->set_text(value);
}

}  // namespace

void RewardsBase::describe(engine::TypeInfo<RewardsBase>& t) {
    t.field("rewards", &RewardsBase::rewards);
    t.field("save_id", &RewardsBase::save_id);
    t.field("claim_buttons", &RewardsBase::claim_buttons);
    t.field("countdown_texts", &RewardsBase::countdown_texts);
    t.field("amount_texts", &RewardsBase::amount_texts);
    t.op("claim", &RewardsBase::claim);
}

int RewardsBase::add_listener(ClaimNotification::Listener listener) {
    return notification_.add(std::move(listener));
}

void RewardsBase::remove_listener(int id) {
    notification_.remove(id);
}

const Reward* RewardsBase::get_reward(int32_t index) const {
    if (!check_index(index, "get_reward")) return nullptr;
    return &rewards[static_cast<size_t>(index)];
}

bool RewardsBase::is_claimable(int32_t index) {
    // An index out of range yields -1 from seconds_left, so it compares as not claimable.
    return seconds_left(index) == 0;
}

int64_t RewardsBase::seconds_left(int32_t index) {
    if (!check_index(index, "seconds_left")) return -1;
    const int64_t now = RewardClock::current().now();
    prepare(now);
    // A reward that opened 50 seconds ago would give -50; the clamp makes that 0 and leaves -1 to
    // mean a bad index.
    return std::max<int64_t>(0, opens_at(static_cast<size_t>(index), now) - now);
}

bool RewardsBase::claim(int32_t index) {
    if (!check_index(index, "claim")) return false;
    const int64_t now = RewardClock::current().now();
    prepare(now);
    const auto i = static_cast<size_t>(index);
    const int64_t opens = opens_at(i, now);
    if (opens > now) {
        engine::Log::warning(owner() + ": reward " + std::to_string(index) +
                             " cannot be claimed yet (" + countdown(opens - now) + " left)");
        return false;
    }
    // Recorded before the listeners run, so one that asks about this reward already sees the new
    // claim.
    claims_.record(i, now);
    notification_.notify(index);
    return true;
}

size_t RewardsBase::panel_length() const {
    return std::min(
        {rewards.size(), claim_buttons.size(), countdown_texts.size(), amount_texts.size()});
}

void RewardsBase::awake() {
    instance_slot() = this;
}

void RewardsBase::start() {
    const size_t n = rewards.size();
    if (claim_buttons.size() == n && countdown_texts.size() == n && amount_texts.size() == n)
        return;
    engine::Log::warning(owner() + ": " + std::to_string(n) + " rewards but " +
                         std::to_string(claim_buttons.size()) + " claim_buttons, " +
                         std::to_string(countdown_texts.size()) + " countdown_texts and " +
                         std::to_string(amount_texts.size()) + " amount_texts; the panel shows " +
                         std::to_string(panel_length()));
}

void RewardsBase::update() {
    const int64_t now = RewardClock::current().now();
    prepare(now);
    // The shortest length of the four lists, which lets refresh_panel index them all without
    // checks.
    const size_t n = panel_length();
    for (size_t i = 0; i < n; ++i) refresh_panel(i, now);
}

void RewardsBase::on_destroy() {
    // If another component of this kind has awoken since, the slot is its own and must stay.
    if (instance_slot() == this) instance_slot() = nullptr;
}

std::string RewardsBase::owner() const {
    return class_info().name() + " on " + game_object().path();
}

bool RewardsBase::check_index(int32_t index, const char* what) const {
    if (index >= 0 && static_cast<size_t>(index) < rewards.size()) return true;
    engine::Log::error(owner() + ": " + what + "(" + std::to_string(index) +
                       "): there is no such reward (the list holds " +
                       std::to_string(rewards.size()) + ")");
    return false;
}

void RewardsBase::prepare(int64_t now) {
    if (!claims_.holds(save_id, rewards.size()))
        claims_.load(key_prefix(), save_id, rewards.size(), owner());
    // Runs on every call and after any load, so times just read from the store are settled too.
    claims_.settle(now);
}

void RewardsBase::refresh_panel(size_t index, int64_t now) {
    const int64_t left = std::max<int64_t>(0, opens_at(index, now) - now);
    if (engine::Button* button = claim_buttons[index].get()) button->set_interactable(left == 0);
    show(countdown_texts[index], left == 0 ? "Claim" : countdown(left));
    show(amount_texts[index], rewards[index].label());
}

}  // namespace rewards
