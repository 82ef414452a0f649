#pragma once
// The outcome of the analytics dependency check: available, or one of the
// named states in which the service cannot run ("missing", "disabled",
// "update_required"...). The game logs the name when the check fails.

#include <string>
#include <string_view>

namespace analytics {

class DependencyStatus {
  public:
    static DependencyStatus available();
    // An empty name reads as "other": a state without a name says nothing in the log.
    static DependencyStatus unavailable(std::string_view name);
    // "available" is available; any other word is an unavailable state of that name.
    static DependencyStatus from_word(std::string_view word);

    bool is_available() const { return name_ == kAvailableName; }
    const std::string& name() const { return name_; }

    bool operator==(const DependencyStatus&) const = default;

  private:
    static constexpr std::string_view kAvailableName = "available";

    explicit DependencyStatus(std::string name) : name_(std::move(name)) {}

    std::string name_;
};

}  // namespace analytics
