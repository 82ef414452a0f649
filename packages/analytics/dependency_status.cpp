#include "packages/analytics/dependency_status.h"

namespace analytics {

DependencyStatus DependencyStatus::available() {
    return DependencyStatus(std::string(kAvailableName));
}

DependencyStatus DependencyStatus::unavailable(std::string_view name) {
    // "available" as an unavailable name would read back as available.
    if (name.empty() || name == kAvailableName) return DependencyStatus("other");
    return DependencyStatus(std::string(name));
}

DependencyStatus DependencyStatus::from_word(std::string_view word) {
    return word == kAvailableName ? available() : unavailable(word);
}

}  // namespace analytics
