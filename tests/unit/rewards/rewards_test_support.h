#pragma once
// A reward test's world: a fake clock (UTC days, set by hand), a preference
// store in a fresh folder, and panels of rewards built in code the way the
// reward panel scene builds them: one button with a countdown text and one
// amount text per reward, each button bound to `claim` with its index.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "packages/rewards/daily_rewards.h"
#include "packages/rewards/reward_clock.h"
#include "packages/rewards/timed_rewards.h"
#include "tests/unit/prefs/prefs_test_support.h"

namespace rewards_test {

inline constexpr int64_t kDay = 86400;
inline constexpr int64_t kHour = 3600;
// Some midnight, UTC, long after 1970.
inline constexpr int64_t kMidnight = 20000 * kDay;

class FakeClock : public rewards::RewardClock {
  public:
    int64_t time = kMidnight + 10 * kHour;

    int64_t now() const override { return time; }
    int64_t local_day(int64_t t) const override {
        return t >= 0 ? t / kDay : (t - kDay + 1) / kDay;
    }
    int64_t day_start(int64_t day) const override { return day * kDay; }
};

struct PanelShape {
    size_t rewards = 3;
    size_t buttons = 3;
    size_t countdowns = 3;
    size_t amounts = 3;
};

// The amounts of the panels built here: 50, 100, 150, ... coins.
inline std::vector<rewards::Reward> coin_rewards(size_t count) {
    std::vector<rewards::Reward> list;
    for (size_t i = 0; i < count; ++i)
        list.push_back({"coins", static_cast<int32_t>(50 * (i + 1))});
    return list;
}

class RewardsTest : public ::testing::Test {
  protected:
    RewardsTest() {
        rewards::RewardClock::set_current(&clock);
        engine::Prefs::set_current(prefs.get());
        engine::Log::set_print(false);
    }
    ~RewardsTest() override {
        world.reset();
        rewards::RewardClock::set_current(nullptr);
        engine::Prefs::set_current(nullptr);
        engine::Log::set_print(true);
    }

    // A fresh store on the same folder, as after a restart of the game.
    void reopen_prefs() {
        engine::Prefs::set_current(nullptr);
        prefs.reset();
        prefs = std::make_unique<engine::Prefs>(dir.path());
        engine::Prefs::set_current(prefs.get());
    }

    template <class Kind>
    Kind* make_panel(const PanelShape& shape = {}, const std::string& name = "Panel") {
        engine::GameObject* panel = world->create_object(name);
        auto* kind = panel->add_component<Kind>();
        kind->rewards = coin_rewards(shape.rewards);
        for (size_t i = 0; i < shape.buttons; ++i) {
            engine::GameObject* row = world->create_object("Claim" + std::to_string(i), panel);
            auto* button = row->add_component<engine::Button>();
            button->on_click().push_back({kind, "claim", static_cast<int32_t>(i)});
            kind->claim_buttons.push_back(button);
        }
        for (size_t i = 0; i < shape.countdowns; ++i)
            kind->countdown_texts.push_back(text_under(*panel, "Countdown", i));
        for (size_t i = 0; i < shape.amounts; ++i)
            kind->amount_texts.push_back(text_under(*panel, "Amount", i));
        return kind;
    }

    void tick() { world->tick(1.0 / 60); }

    // Every listener call of `kind`, in order.
    std::vector<int32_t>& record_claims(rewards::RewardsBase& kind) {
        kind.add_listener([this](int32_t index) { claimed.push_back(index); });
        return claimed;
    }

    static std::vector<std::string> countdowns(const rewards::RewardsBase& kind) {
        std::vector<std::string> out;
        for (const auto& t : kind.countdown_texts) out.push_back(t ? t->text() : "(none)");
        return out;
    }
    static std::vector<bool> interactable(const rewards::RewardsBase& kind) {
        std::vector<bool> out;
        for (const auto& b : kind.claim_buttons) out.push_back(b && b->interactable());
        return out;
    }

    prefs_test::TempDir dir;
    std::unique_ptr<engine::Prefs> prefs = std::make_unique<engine::Prefs>(dir.path());
    FakeClock clock;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::vector<int32_t> claimed;

  private:
    engine::Text* text_under(engine::GameObject& panel, const std::string& what, size_t i) {
        return world->create_object(what + std::to_string(i), &panel)
            ->add_component<engine::Text>();
    }
};

}  // namespace rewards_test
