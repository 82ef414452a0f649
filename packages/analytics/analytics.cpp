/*
 * Checks event names, numbers the events and appends them as JSON lines to a file, keeping a count
 * per name. log_event() validates before it locks, then record() either counts alone, when no
 * folder is set, or writes first and counts after. One State behind one mutex holds the folder,
 * the counts and the dependency outcome, so the settings calls and the logging calls may come in
 * any order.
 */
#include "packages/analytics/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/saturating.h"

namespace analytics {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct State {
    std::mutex mutex;
    fs::path folder;
    DependencyStatus outcome = DependencyStatus::available();
    // std::less<> lets find() take a string_view without building a string first.
    std::map<std::string, int32_t, std::less<>> counts;
    int64_t recorded = 0;
    bool warned_without_folder = false;
};

// A function-local static is built on first use, and C++ makes that safe when several threads
// arrive at once.
State& state() {
    static State s;
    return s;
}

// Spelled-out ranges, because std::isalpha depends on the locale and is undefined for negative
// char values.
bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_name_char(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '_';
}

// "2024-05-01T12:34:56.789Z"
std::string utc_now_iso8601() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds, so the fraction belongs to that second:
    // 1714566896789 ms gives 789.
    const int64_t millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::string millis_text = std::to_string(millis);
    // Pads to three digits, so 7 becomes "007"; without it, ".7" would read as 700 ms.
    millis_text.insert(0, 3 - millis_text.size(), '0');
    return std::string(text) + "." + millis_text + "Z";
}

std::string errno_text(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Appends the whole line or nothing: a write cut short (a full disk) is cut
// back off, so the file never holds half a line for the next one to run into.
bool append_line(const fs::path& path, const std::string& line, std::string* error) {
    // O_APPEND puts each write at the file's end. O_CREAT makes a missing file but not a missing
    // folder, so that case fails here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = errno_text(errno);
        return false;
    }
    // The size before writing is the length to cut back to if the line cannot be finished.
    struct stat before {};
    if (::fstat(fd, &before) != 0) {
        *error = errno_text(errno);
        ::close(fd);
        return false;
    }
    size_t written = 0;
    // write() may take only part of the line, so the loop resumes at the first unwritten byte; a
    // call interrupted by a signal (EINTR) is tried again.
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            *error = errno_text(errno);
            // Cutting back would also drop whatever was appended since fstat(), so calls must not
            // overlap; record() runs under the State mutex for this.
            if (written > 0 && ::ftruncate(fd, before.st_size) != 0)
                *error += "; a partial line may remain";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

void count(State& s, std::string_view name) {
    ++s.recorded;
    auto it = s.counts.find(name);
    if (it == s.counts.end()) it = s.counts.emplace(std::string(name), 0).first;
    it->second = engine::saturating_add(it->second, 1);
}

// Under the lock, so lines reach the file whole and in sequence order. Returns
// what to log once the lock is released.
std::optional<engine::LogLine> record(State& s, std::string_view name) {
    if (s.folder.empty()) {
        count(s, name);
        if (s.warned_without_folder) return std::nullopt;
        // Only reset() clears this flag: setting a folder and then removing it brings no second
        // warning.
        s.warned_without_folder = true;
        return engine::LogLine{engine::LogLevel::Warning,
                               "Analytics: no output folder is set; events are counted but "
                               "not written"};
    }
    // count() raises `recorded` only after the write, hence the + 1. With 4 recorded the line
    // carries seq 5, and if it fails the next event uses 5 again. Events counted without a folder
    // take numbers too, so a file's first line may start above 1.
    const json line = {{"event", name}, {"time", utc_now_iso8601()}, {"seq", s.recorded + 1}};
    const fs::path path = s.folder / Analytics::kFileName;
    std::string error;
    if (!append_line(path, line.dump() + "\n", &error))
        return engine::LogLine{engine::LogLevel::Error, "Analytics: event " + std::string(name) +
                                                            " was not recorded: cannot write " +
                                                            path.string() + ": " + error};
    count(s, name);
    return std::nullopt;
}

}  // namespace

bool Analytics::is_valid_event_name(std::string_view name) {
    // The empty test must come first, since front() on an empty view is undefined.
    if (name.empty() || name.size() > kMaxEventNameLength || !is_ascii_letter(name.front()))
        return false;
    for (char c : name)
        if (!is_name_char(c)) return false;
    return true;
}

void Analytics::log_event(std::string_view name) {
    if (!is_valid_event_name(name)) {
        engine::Log::error("Analytics: refused the event name \"" + std::string(name) + "\"" +
                           ": it must be 1 to " + std::to_string(kMaxEventNameLength) +
                           " letters, digits and underscores, starting with a letter");
        return;
    }
    State& s = state();
    std::optional<engine::LogLine> outcome;
    {
        std::lock_guard lock(s.mutex);
        outcome = record(s, name);
    }
    if (outcome) engine::Log::write(outcome->level, outcome->text);
}

void Analytics::set_output_folder(const std::filesystem::path& folder) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.folder = folder;
}

void Analytics::set_dependency_outcome(const DependencyStatus& outcome) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.outcome = outcome;
}

DependencyStatus Analytics::dependency_outcome() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.outcome;
}

// Looks up with find() rather than operator[], so asking about an unknown name adds no entry.
int32_t Analytics::events_logged(std::string_view name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto it = s.counts.find(name);
    return it == s.counts.end() ? 0 : it->second;
}

// The file itself is left alone, so lines written to the same folder afterwards start again at seq
// 1.
void Analytics::reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.folder.clear();
    s.outcome = DependencyStatus::available();
    s.counts.clear();
    s.recorded = 0;
    s.warned_without_folder = false;
}

}  // namespace analytics
