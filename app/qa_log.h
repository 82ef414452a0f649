#pragma once
// The console's view of the game's log: every line is echoed to the output as
// it happens ("I text", "W text", "E text") and kept for `expect log has`
// until the next clear. The console's own result lines go through say(), so
// both kinds keep their order in one stream, and say() escapes them as the log
// escapes its entries: a saved text or a script's own text can never forge a
// line. Any thread may log.

#include <mutex>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace cargame {

class QaLog {
  public:
    // Takes over the log's printing until destroyed.
    explicit QaLog(std::ostream& out);
    ~QaLog();
    QaLog(const QaLog&) = delete;
    QaLog& operator=(const QaLog&) = delete;

    // A line of the console itself (not part of the game's log), through log_escape.
    void say(std::string_view line);

    // Some kept line of that level (any level when nullopt) contains the text.
    bool has(std::optional<engine::LogLevel> level, std::string_view text) const;
    std::vector<engine::LogLine> lines() const;
    void clear();

  private:
    void echo(const engine::LogLine& line);

    mutable std::mutex mutex_;
    std::ostream& out_;
    std::vector<engine::LogLine> lines_;
    int sink_id_;
};

}  // namespace cargame
