#pragma once
// The analytics application: the dependency check the game runs before it
// sends anything, and the default instance the service works through.

#include <string>

#include "packages/analytics/dependency_status.h"
#include "packages/analytics/task.h"

namespace analytics {

class AnalyticsApp {
  public:
    static constexpr double kCheckSeconds = 0.05;
    static constexpr const char* kDefaultName = "[DEFAULT]";

    // Completes on the service thread kCheckSeconds of real time later, with the
    // outcome configured when it was asked (Analytics::set_dependency_outcome).
    static Task<DependencyStatus> check_and_fix_dependencies_async();
    static const AnalyticsApp& default_instance();

    const std::string& name() const { return name_; }

    AnalyticsApp(const AnalyticsApp&) = delete;
    AnalyticsApp& operator=(const AnalyticsApp&) = delete;

  private:
    explicit AnalyticsApp(std::string name) : name_(std::move(name)) {}

    std::string name_;
};

}  // namespace analytics
