// A notification's listeners may come and go while it is being raised.

#include <gtest/gtest.h>

#include <string>

#include "game/customise/ActionNotification.h"

namespace {

TEST(ActionNotification, ListenersChangedDuringARaiseTakeEffectAfterIt) {
    ActionNotification n;
    std::string calls;
    int second = 0;
    n.attach([&] {
        calls += "a";
        n.remove(second);
        n.attach([&] { calls += "c"; });
    });
    second = n.attach([&] { calls += "b"; });
    n.raise();
    EXPECT_EQ(calls, "a");
    n.raise();
    EXPECT_EQ(calls, "aac");
    EXPECT_TRUE(n.attached());
    n.clear();
    EXPECT_FALSE(n.attached());
    n.raise();
    EXPECT_EQ(calls, "aac");
}

}  // namespace
