/*
 * Turns reported problems into single text lines, kept in the order of their first report and
 * logged on request.
 */
#include "engine/content/content_report.h"

#include "engine/core/log.h"

namespace engine {

void ContentReport::error(const std::string& file, const std::string& location,
                          const std::string& message) {
    add_line(file + ": " + (location.empty() ? "" : location + ": ") + message);
}

void ContentReport::add_line(std::string line) {
    // Counted before the duplicate test, so a repeat still raises problems().
    ++problems_;
    if (!seen_.insert(line).second) return;
    lines_.push_back(std::move(line));
}

void ContentReport::log() const {
    for (const std::string& line : lines_) Log::error(line);
}

}  // namespace engine
