#include "game/ads/analyics_int_inliz.h"

#include "engine/core/log.h"
#include "packages/analytics/analytics.h"
#include "packages/analytics/analytics_app.h"

void analyics_int_inliz::start() {
    // The continuation runs on the service thread: it only logs and sends the
    // event, which are safe there, and touches nothing of the scene.
    analytics::AnalyticsApp::check_and_fix_dependencies_async().continue_with(
        [](const analytics::DependencyStatus& status) {
            if (status.is_available()) {
                (void)analytics::AnalyticsApp::default_instance();
                engine::Log::info("Dependicies Found");
                analytics::Analytics::log_event(kGameStarted);
                return;
            }
            engine::Log::error("Could not resolve all analytics dependencies: " + status.name());
        });
}
