#pragma once
// The engine's log: three levels, printed as "I text", "W text", "E text".
// Any thread may log; a capture sink keeps lines for tests and the console.
// Every entry is one line: Log::write escapes what it is given, so a scene
// name, a web address or a saved text can never forge a line of its own.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

char log_level_letter(LogLevel level);

// The text with control characters shown as \n, \r, \t or \xNN (C1 controls
// and the direction controls such as U+202E byte by byte) and bytes that are
// not UTF-8 as \xNN; other UTF-8 text is left as it is. The log applies it to
// every entry.
std::string log_escape(std::string_view text);

class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    // Sinks and stderr both get the text through log_escape.
    static void write(LogLevel level, std::string_view text);

    // Printing to stderr is on by default; tests and the console turn it off or on.
    static void set_print(bool on);
    // Returns an id for remove_sink.
    static int add_sink(Sink sink);
    static void remove_sink(int id);
};

// Keeps every line logged while it lives (thread-safe). Used by tests to check
// that bad content or a bad save gave exactly one clear error.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts(LogLevel level) const;
    bool has(std::string_view text) const;
    bool has(LogLevel level, std::string_view text) const;
    int count(LogLevel level) const;
    void clear();

  private:
    struct State;
    State* state_;
    int sink_id_;
};

}  // namespace engine
