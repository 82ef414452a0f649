// Clearing a notification's listeners, also from inside one of them. (Adding
// and removing while it is told are the claim notification's tests.)

#include <gtest/gtest.h>

#include <string>

#include "engine/core/notification.h"

namespace {

TEST(Notification, ClearingDropsEveryListenerEvenWhileTheyAreTold) {
    engine::Notification<> n;
    std::string calls;
    n.add([&] {
        calls += "a";
        n.clear();
    });
    n.add([&] { calls += "b"; });
    n.notify();
    EXPECT_EQ(calls, "a");
    EXPECT_EQ(n.size(), 0u);
    n.notify();
    EXPECT_EQ(calls, "a");
    n.add([&] { calls += "c"; });
    n.notify();
    EXPECT_EQ(calls, "ac");
}

}  // namespace
