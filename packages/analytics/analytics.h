#pragma once
// The analytics service: events by name, appended one JSON line each to
// analytics.jsonl in the output folder (the save folder; never through a link
// planted at that name), plus the settings the app and the QA console give
// it. Every function is safe from any thread.
//
// Counting: an event counts once it is recorded. Without an output folder it
// is counted but not written (one warning the first time); with a folder it
// counts only once its line is in the file, so a failed write is one error
// line and no count.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "packages/analytics/dependency_status.h"

namespace analytics {

class Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr size_t kMaxEventNameLength = 40;

    // A line {"event": name, "time": UTC ISO-8601, "seq": n}; n counts the
    // recorded events of this run from 1. A name that is not 1 to 40 letters,
    // digits and underscores starting with a letter is refused with one error.
    static void log_event(std::string_view name);

    // An empty path means no folder. The folder itself is not created: the app owns it.
    static void set_output_folder(const std::filesystem::path& folder);
    static void set_dependency_outcome(const DependencyStatus& outcome);
    static DependencyStatus dependency_outcome();
    static int32_t events_logged(std::string_view name);
    static bool is_valid_event_name(std::string_view name);

    // Forgets counts, sequence, folder and warning; the outcome is available again.
    static void reset();
};

}  // namespace analytics
