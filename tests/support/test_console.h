#pragma once
// The QA console over a test's Application, with every command of the
// cargame binary and its output kept in a string: the one way a test drives
// the console. The log's printing is the console's while this lives, as in
// the binary.

#include <sstream>
#include <string>
#include <string_view>

#include "app/console_commands.h"
#include "app/qa_console.h"
#include "app/qa_log.h"

namespace engine {
class Application;
}

namespace gametest {

class TestConsole {
  public:
    explicit TestConsole(engine::Application& app) : console_(app, log_) {
        cargame::install_console_commands(console_);
    }
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    // Runs a script on a fresh output; the console's exit code (QaConsole::kPassed...).
    int run(std::string_view script) {
        out_.str("");
        return console_.run(script);
    }
    // What the last script printed: the game's log lines and one result per command.
    std::string output() const { return out_.str(); }

    std::ostringstream& stream() { return out_; }
    cargame::QaLog& log() { return log_; }
    cargame::QaConsole& qa() { return console_; }

  private:
    std::ostringstream out_;
    cargame::QaLog log_{out_};
    cargame::QaConsole console_;
};

}  // namespace gametest
