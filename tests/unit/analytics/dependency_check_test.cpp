/*
 * Tests the asynchronous dependency check and the task type that delivers its result. Time passes
 * only when a test advances the service thread's clock: a test asks for a check or completes a
 * task by hand, attaches continuations, advances, and then looks at what they recorded.
 * Continuations run on the service thread while the checks run on the test's thread, so results
 * cross over in a mutex-guarded record. The last test covers the status values alone and needs no
 * service.
 */
#include "packages/analytics/analytics_app.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "packages/analytics/analytics.h"
#include "tests/unit/analytics/analytics_fixture.h"

namespace analytics_test {
namespace {

using analytics::Analytics;
using analytics::AnalyticsApp;
using analytics::DependencyStatus;
using analytics::Task;

// What a continuation saw, filled on the service thread and read by the test.
struct Seen {
    // Guards both fields below, since the service thread writes them and the test's thread reads
    // them.
    std::mutex mutex;
    std::vector<std::string> statuses;
    std::optional<std::thread::id> thread;

    // Notes "label:status", or just the status without a label.
    Task<DependencyStatus>::Continuation recorder(std::string label = "") {
        // The continuation keeps a bare pointer to this object, so a Seen must outlive the
        // continuations made from it. The label is copied in.
        return [this, label](const DependencyStatus& status) {
            std::lock_guard lock(mutex);
            statuses.push_back(label.empty() ? status.name() : label + ":" + status.name());
            // Overwritten on each call, so it names the thread of the latest continuation.
            thread = std::this_thread::get_id();
        };
    }
    std::vector<std::string> names() {
        // The returned copy is made before the lock is released, so the caller can use it freely.
        std::lock_guard lock(mutex);
        return statuses;
    }
};

using DependencyCheckThreads = AnalyticsTest;

TEST_F(DependencyCheckThreads, ContinuationRunsOnTheServiceThreadOnceTheDelayHasPassed) {
    engine::ServiceThread& service = engine::ServiceThread::instance();
    Seen seen;
    Task<DependencyStatus> task = AnalyticsApp::check_and_fix_dependencies_async();
    task.continue_with(seen.recorder());

    // The steps add up: 0.8 of the delay falls short, and another 0.4 brings the total to 1.2 and
    // passes it.
    service.advance(AnalyticsApp::kCheckSeconds * 0.8);
    EXPECT_FALSE(task.is_completed());
    EXPECT_TRUE(seen.names().empty());

    service.advance(AnalyticsApp::kCheckSeconds * 0.4);
    EXPECT_TRUE(task.is_completed());
    EXPECT_EQ(seen.names(), (std::vector<std::string>{"available"}));
    // The thread field has no locking accessor, so the lock is taken here. names() takes the same
    // non-recursive mutex and must not be called from here on.
    std::lock_guard lock(seen.mutex);
    ASSERT_TRUE(seen.thread.has_value());
    EXPECT_NE(*seen.thread, std::this_thread::get_id());
}

TEST_F(DependencyCheckThreads, TheStartUpFlowSendsItsEventOnlyWhenAvailable) {
    struct Case {
        const char* word;
        bool sends;
    };
    for (const Case& c :
         {Case{"available", true}, Case{"missing", false}, Case{"disabled", false}}) {
        // The reset makes the count start at zero for each word; folder and outcome are then set
        // again for this round.
        Analytics::reset();
        Analytics::set_output_folder(folder());
        Analytics::set_dependency_outcome(DependencyStatus::from_word(c.word));
        AnalyticsApp::check_and_fix_dependencies_async().continue_with(
            [](const DependencyStatus& status) {
                if (status.is_available()) Analytics::log_event("Game_Started");
            });
        // Advancing by exactly the delay is enough for the check to complete.
        engine::ServiceThread::instance().advance(AnalyticsApp::kCheckSeconds);
        EXPECT_EQ(Analytics::events_logged("Game_Started"), c.sends ? 1 : 0) << c.word;
    }
    // The resets leave the file in place, so this is the total over all three rounds: only
    // "available" wrote a line.
    EXPECT_EQ(read_events().size(), 1u);
}

TEST_F(DependencyCheckThreads, OutcomeIsTheOneConfiguredWhenTheCheckWasAsked) {
    Seen seen;
    Analytics::set_dependency_outcome(DependencyStatus::unavailable("update_required"));
    AnalyticsApp::check_and_fix_dependencies_async().continue_with(seen.recorder());
    // Changed while the check is still pending. The result must stay "update_required", so the
    // outcome is fixed at the time of asking and not at completion.
    Analytics::set_dependency_outcome(DependencyStatus::available());
    engine::ServiceThread::instance().advance(AnalyticsApp::kCheckSeconds);
    EXPECT_EQ(seen.names(), (std::vector<std::string>{"update_required"}));
}

TEST_F(DependencyCheckThreads, ContinuationsAddedBeforeAndAfterCompletionAllRunInOrder) {
    engine::ServiceThread& service = engine::ServiceThread::instance();
    Seen seen;
    Task<DependencyStatus> task;
    task.continue_with(seen.recorder("first"));
    // A handler that throws must not keep the next one from running; its message ends up in the
    // error log.
    task.continue_with([](const DependencyStatus&) { throw std::runtime_error("handler broke"); });
    task.continue_with(seen.recorder("second"));
    // The lambda completes its own copy of the task, yet the continuations attached to the local
    // one run, so copies share one state. It is mutable because a captured copy would otherwise be
    // const.
    service.post_after(0.1,
                       [task]() mutable { task.complete(DependencyStatus::from_word("invalid")); });
    service.advance(0.1);
    EXPECT_EQ(seen.names(), (std::vector<std::string>{"first:invalid", "second:invalid"}));
    EXPECT_TRUE(log_.has(engine::LogLevel::Error, "handler broke"));

    // Added late, from the test's thread: still delivered on the service thread.
    task.continue_with(seen.recorder("late"));
    // No time passes, but the continuation queued just now gets its turn.
    service.advance(0);
    EXPECT_EQ(seen.names().back(), "late:invalid");
    std::lock_guard lock(seen.mutex);
    EXPECT_NE(*seen.thread, std::this_thread::get_id());
}

TEST_F(DependencyCheckThreads, SecondCompletionIsRefusedAndChangesNothing) {
    Seen seen;
    Task<DependencyStatus> task;
    task.complete(DependencyStatus::available());
    // The first result stands: this call only logs an error, and the continuation added afterwards
    // still sees "available".
    task.complete(DependencyStatus::unavailable("missing"));
    EXPECT_EQ(log_.count(engine::LogLevel::Error), 1);
    task.continue_with(seen.recorder());
    engine::ServiceThread::instance().advance(0);
    EXPECT_EQ(seen.names(), (std::vector<std::string>{"available"}));
}

TEST(DependencyStatus, WordsReadAsAvailableOrAsANamedUnavailableState) {
    struct Case {
        const char* word;
        bool available;
        const char* name;
    };
    // Matching is exact, so "Available" with a capital is just another unavailable state under its
    // own name. An empty word gets the name "other", so a status read from a word is not left
    // nameless.
    const Case cases[] = {
        {"available", true, "available"},    {"missing", false, "missing"},
        {"permission", false, "permission"}, {"update_required", false, "update_required"},
        {"Available", false, "Available"},   {"", false, "other"},
    };
    for (const Case& c : cases) {
        const DependencyStatus status = DependencyStatus::from_word(c.word);
        EXPECT_EQ(status.is_available(), c.available) << '"' << c.word << '"';
        EXPECT_EQ(status.name(), c.name) << '"' << c.word << '"';
    }
    // Availability is not worked out from the name: a state made as unavailable stays so even when
    // it is called "available".
    EXPECT_FALSE(DependencyStatus::unavailable("available").is_available());
}

}  // namespace
}  // namespace analytics_test
