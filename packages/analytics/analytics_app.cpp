/*
 * Answers the dependency check with a delayed post to the service thread. The lambda's copy of the
 * task shares its result with the returned one, so completing it reaches the caller.
 */
#include "packages/analytics/analytics_app.h"

#include "engine/core/service_thread.h"
#include "packages/analytics/analytics.h"

namespace analytics {

Task<DependencyStatus> AnalyticsApp::check_and_fix_dependencies_async() {
    Task<DependencyStatus> task;
    engine::ServiceThread::instance().post_after(
        kCheckSeconds,
        [task, outcome = Analytics::dependency_outcome()]() mutable { task.complete(outcome); });
    return task;
}

const AnalyticsApp& AnalyticsApp::default_instance() {
    static const AnalyticsApp app(kDefaultName);
    return app;
}

}  // namespace analytics
