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

#include "engine/core/file_descriptor.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"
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

std::string trouble(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + " (" + errno_text(err) + ")";
}

// The events file, opened to append without following a link. Anything but
// a file of its own at its name (a planted link, a FIFO, a second name of
// another file) is replaced by a new empty file, so no line ever lands in
// what it pointed at. `size` is the file's length before the next line.
engine::FileDescriptor open_events_file(const fs::path& path, off_t& size, std::string* why) {
    // O_NONBLOCK: opening a FIFO must not wait for a reader.
    engine::FileDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() >= 0) {
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) {
            *why = trouble("cannot open", path, errno);
            return engine::FileDescriptor(-1);
        }
        size = st.st_size;
        if (S_ISREG(st.st_mode) && st.st_nlink <= 1) return fd;
    } else if (errno != ENOENT && errno != ELOOP && errno != ENXIO) {
        *why = trouble("cannot open", path, errno);
        return fd;
    }
    size = 0;
    return engine::SafeFile::create_new(path, why);
}

// Appends the whole line or nothing: a write cut short (a full disk) is cut
// back off, so the file never holds half a line for the next one to run into.
bool append_line(const fs::path& path, const std::string& line, std::string* why) {
    off_t size = 0;
    const engine::FileDescriptor fd = open_events_file(path, size, why);
    if (fd.get() < 0) return false;
    if (engine::SafeFile::write_all(fd.get(), line, path, why)) return true;
    if (::ftruncate(fd.get(), size) != 0) *why += "; a partial line may remain";
    return false;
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
        s.warned_without_folder = true;
        return engine::LogLine{engine::LogLevel::Warning,
                               "Analytics: no output folder is set; events are counted but "
                               "not written"};
    }
    const json line = {{"event", name}, {"time", utc_now_iso8601()}, {"seq", s.recorded + 1}};
    const fs::path path = s.folder / Analytics::kFileName;
    std::string why;
    if (!append_line(path, line.dump() + "\n", &why))
        return engine::LogLine{engine::LogLevel::Error, "Analytics: event " + std::string(name) +
                                                            " was not recorded: " + why};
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
