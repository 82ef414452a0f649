/*
 * Turns each entry into one escaped line and hands it to stderr and the registered sinks under a
 * single mutex, so entries from different threads reach each sink in the same order. The sinks and
 * the print switch live in one static object that the Log functions share. LogCapture is itself
 * such a sink: it registers on construction, collects lines under a mutex of its own and
 * unregisters on destruction.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/core/utf8.h"

namespace engine {

namespace {

// The mutex guards the other fields. Ids count up and are not handed out again after a removal.
struct Sinks {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int next_id = 1;
    bool print = true;
};

// Built on first use, so static initialisers in other files can log too.
Sinks& sinks() {
    static Sinks s;
    return s;
}

unsigned char log_byte(std::string_view text, size_t at) {
    return static_cast<unsigned char>(text[at]);
}

// The invisible marks, embeddings, overrides and isolates that reorder how
// the rest of a line is shown: a web address holding U+202E would read
// backwards from there on.
bool is_direction_control(char32_t point) {
    return point == 0x061C || point == 0x200E || point == 0x200F ||
           (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

// C0 controls, DEL, the C1 controls U+0080 to U+009F and the direction controls.
bool is_control(char32_t point) {
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || is_direction_control(point);
}

void append_escaped_byte(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    switch (c) {
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            out += "\\x";
            // The high four bits come first: for 0x1B they are 1 and the low four are 11, giving
            // \x1B.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
    }
}

}  // namespace

std::string log_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        // A byte that starts no character is shown as it is, like a control.
        const Utf8::Character c = Utf8::at(text, at);
        if (!c.valid || is_control(c.code)) {
            // Escapes every byte of the character, not its code point: U+202E is E2 80 AE in UTF-8
            // and comes out as \xE2\x80\xAE.
            for (size_t i = 0; i < c.length; ++i) append_escaped_byte(out, log_byte(text, at + i));
        } else {
            out.append(text, at, c.length);
        }
        // The loop ends only because length is at least 1, for invalid bytes too.
        at += c.length;
    }
    return out;
}

char log_level_letter(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return 'I';
        case LogLevel::Warning:
            return 'W';
        case LogLevel::Error:
            return 'E';
    }
    return '?';
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    // Escaped before the lock is taken, so other threads do not wait for it.
    LogLine line{level, log_escape(text)};
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.print) {
        std::fprintf(stderr, "%c %s\n", log_level_letter(level), line.text.c_str());
    }
    // Sinks run with the mutex held, and it is not recursive: a sink must not log, call set_print,
    // or add or remove sinks.
    for (auto& [id, sink] : s.sinks) sink(line);
}

void Log::set_print(bool on) {
    std::lock_guard lock(sinks().mutex);
    sinks().print = on;
}

int Log::add_sink(Sink sink) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    int id = s.next_id++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

// Waits for a write in progress, so once this returns the sink is not running and will not be
// called again. An unknown id changes nothing.
void Log::remove_sink(int id) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(new State) {
    State* st = state_;
    sink_id_ = Log::add_sink([st](const LogLine& line) {
        std::lock_guard lock(st->mutex);
        st->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Must come before the delete, because the sink holds a raw pointer to the state.
    Log::remove_sink(sink_id_);
    delete state_;
}

// Returns a copy, so the queries below walk it without the lock while other threads go on logging.
std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogLine& l : lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

// Matches the escaped text: a newline that was logged is found as a backslash followed by n.
bool LogCapture::has(std::string_view text) const {
    for (const LogLine& l : lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::has(LogLevel level, std::string_view text) const {
    for (const LogLine& l : lines())
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const LogLine& l : lines()) n += l.level == level;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
