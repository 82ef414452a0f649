// The claim notification: listeners hear each claim's index, and may add or
// remove listeners while they are told.

#include "packages/rewards/claim_notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/rewards/rewards_test_support.h"

namespace rewards_test {
namespace {

using rewards::ClaimNotification;

TEST(ClaimNotification, RemovedListenersAreNotCalled) {
    ClaimNotification n;
    std::vector<std::string> heard;
    // The id that add returns is the handle for remove.
    const int a = n.add([&](int32_t i) { heard.push_back("a" + std::to_string(i)); });
    n.add([&](int32_t i) { heard.push_back("b" + std::to_string(i)); });
    n.notify(2);
    n.remove(a);
    // An id that was never given out is ignored: listener b stays and hears the next claim.
    n.remove(12345);
    n.notify(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b2", "b0"}));
    EXPECT_EQ(n.size(), 1u);
}

TEST(ClaimNotification, ChangesDuringANotificationTakeEffectAsTheyShould) {
    ClaimNotification n;
    std::vector<std::string> heard;
    // Declared before the listeners because the first one captures both by reference. The ids are
    // filled in as add returns and read only when notify runs.
    int self = 0;
    int later = 0;
    // Removes itself and the one after it, and adds a new one.
    self = n.add([&](int32_t i) {
        heard.push_back("first" + std::to_string(i));
        // The listener goes on using its captures after removing itself, so the notification has
        // to keep the callable alive until it returns.
        n.remove(self);
        n.remove(later);
        n.add([&](int32_t j) { heard.push_back("added" + std::to_string(j)); });
    });
    later = n.add([&](int32_t i) { heard.push_back("later" + std::to_string(i)); });
    n.add([&](int32_t i) { heard.push_back("last" + std::to_string(i)); });
    n.notify(1);
    // A listener removed during the round is skipped even though its turn had not come, and one
    // added during the round waits for the next. The second round then calls the survivors in the
    // order they were added.
    EXPECT_EQ(heard, (std::vector<std::string>{"first1", "last1"}));
    heard.clear();
    n.notify(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"last2", "added2"}));
    EXPECT_EQ(n.size(), 2u);
}

TEST(ClaimNotification, AListenerThatClaimsAgainIsToldOfBoth) {
    ClaimNotification n;
    std::vector<int32_t> heard;
    n.add([&](int32_t i) {
        heard.push_back(i);
        // The condition ends the recursion: claim 0 triggers a nested notify(1), which calls this
        // same listener once more and goes no further.
        if (i == 0) n.notify(1);
    });
    n.notify(0);
    EXPECT_EQ(heard, (std::vector<int32_t>{0, 1}));
}

using RewardListenersTest = RewardsTest;

TEST_F(RewardListenersTest, ListenersHearClaimsAfterTheyAreSavedAndNotAfterRemoval) {
    auto* timed = make_panel<rewards::TimedRewards>();
    std::vector<std::string> heard;
    // Records what the store holds at the moment of the call, so a listener told before the claim
    // was saved would record a text without the time.
    const int id = timed->add_listener([&](int32_t i) {
        // The game's listeners read the reward and the store when told.
        heard.push_back(timed->get_reward(i)->label() + " at " +
                        prefs->get_string("rewards.timed.main." + std::to_string(i)));
    });
    ASSERT_TRUE(timed->claim(1));
    timed->remove_listener(id);
    ASSERT_TRUE(timed->claim(2));
    // A single entry: claim 1 was heard with its time already stored, and claim 2 came after the
    // removal.
    EXPECT_EQ(heard, std::vector<std::string>{"100 coins at " + std::to_string(clock.time)});
}

}  // namespace
}  // namespace rewards_test
