/*
 * Checks the console's analytics commands in both directions: a script sets the outcome of the
 * dependency check, which is read back from the service, and events logged directly are counted by
 * a script. The service is static, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "packages/analytics/analytics.h"
#include "tests/unit/console/console_fixture.h"

namespace console_test {
namespace {

class AnalyticsConsoleTest : public ConsoleTest {
  protected:
    AnalyticsConsoleTest() { analytics::Analytics::reset(); }
    ~AnalyticsConsoleTest() override { analytics::Analytics::reset(); }
};

TEST_F(AnalyticsConsoleTest, StatusSetsTheOutcomeOfTheDependencyCheck) {
    ASSERT_EQ(run("analytics status missing\n"), 0) << out.str();
    EXPECT_FALSE(analytics::Analytics::dependency_outcome().is_available());
    EXPECT_EQ(analytics::Analytics::dependency_outcome().name(), "missing");
    // Switched back within the same test, since "available" could otherwise be just the default
    // left untouched.
    ASSERT_EQ(run("analytics status available\n"), 0) << out.str();
    EXPECT_TRUE(analytics::Analytics::dependency_outcome().is_available());
}

TEST_F(AnalyticsConsoleTest, EventsCountsEventsOfThatName) {
    // No output folder is set here; counting works without one.
    analytics::Analytics::log_event("Game_Started");
    EXPECT_EQ(run("expect analytics.events(Game_Started) == 1\n"
                  "expect analytics.events(Other) == 0\n"),
              0)
        << out.str();
}

TEST_F(AnalyticsConsoleTest, MistakesAreScriptErrors) {
    // In turn: the status word is missing, the command is unknown, there is one word too many, and
    // the counter lacks its event name.
    for (const char* line : {"analytics status", "analytics state missing", "analytics status a b",
                             "expect analytics.events == 0"})
        EXPECT_EQ(run(line), cargame::QaConsole::kScriptError) << line << "\n" << out.str();
}

}  // namespace
}  // namespace console_test
