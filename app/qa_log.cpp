/*
 * Registers a sink that writes each log line to the stream and keeps a copy, under one mutex
 * shared with say, has, lines and clear, so output and kept lines have the same order.
 */
#include "app/qa_log.h"

namespace cargame {

QaLog::QaLog(std::ostream& out) : out_(out) {
    engine::Log::set_print(false);
    sink_id_ = engine::Log::add_sink([this](const engine::LogLine& line) { echo(line); });
}

QaLog::~QaLog() {
    // The sink captured this, so it must be gone before the members are destroyed.
    engine::Log::remove_sink(sink_id_);
    engine::Log::set_print(true);
}

void QaLog::echo(const engine::LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
    out_ << engine::log_level_letter(line.level) << ' ' << line.text << std::endl;
}

void QaLog::say(std::string_view line) {
    std::lock_guard lock(mutex_);
    out_ << engine::log_escape(line) << std::endl;
}

bool QaLog::has(std::optional<engine::LogLevel> level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    // An empty text matches any line of the level.
    for (const engine::LogLine& l : lines_)
        if ((!level || l.level == *level) && l.text.find(text) != std::string::npos) return true;
    return false;
}

std::vector<engine::LogLine> QaLog::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void QaLog::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace cargame
