#pragma once
// The QA console: runs a script of commands against a headless Application.
// Commands and expression roots live in two tables filled by name, so each
// package adds its own (`car`, `ads`, `vehicle.control_scheme`...) with one
// add_command or add_root call; install_console_commands() fills both.
//
// Exit codes: 0 when every expectation held, 1 when one failed (the script
// goes on and the failures are listed at the end), 2 on a script error (an
// unknown command or name, a value that does not parse or fit): the script
// stops there. SIGTERM, SIGHUP or SIGINT stop the script at the next frame
// (or before the next command) with one line: the game quits, which flushes
// the store, and the exit code is QuitSignals::exit_code (128 + the signal's
// number), since a script that did not reach its end has not passed.
// Output: the game's log lines as they happen ("I ...") and one "line N: ..."
// result per command.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/qa_expression.h"
#include "app/qa_finger.h"
#include "app/qa_log.h"
#include "app/qa_parser.h"

namespace engine {
class Application;
}

namespace cargame {

class QaConsole {
  public:
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;
    static constexpr int kScriptError = 2;
    // A single frames, run or until may not ask for more frames than this, so a
    // typo cannot keep a CI job busy for hours.
    static constexpr int64_t kMaxFrames = 10'000'000;
    // After a load, frames run until the new scene's components have started, at most this many.
    static constexpr int kMaxStartFrames = 60;
    // The longest shipped script takes 7 KB; a bigger file is no script, and
    // reading it (a device, a gigabyte) would take the machine's memory first.
    static constexpr size_t kMaxScriptBytes = size_t{4} << 20;

    // Gets the command's line; throws ScriptError for a mistake in it.
    using CommandHandler = std::function<void(const ScriptLine& line)>;

    QaConsole(engine::Application& app, QaLog& log);

    void add_command(std::string name, CommandHandler handler);
    void add_root(std::string name, ExpressionEvaluator::RootHandler handler,
                  RootArgument argument = RootArgument::None);
    bool has_command(const std::string& name) const { return commands_.contains(name); }

    // Runs a script to its end, its `quit`, its first script error or a quit
    // signal; returns the exit code.
    int run(std::string_view script);
    // A script error, with one line, for what is not a regular file of at
    // most kMaxScriptBytes.
    int run_file(const std::filesystem::path& path);

    // What command handlers work with.
    engine::Application& app() { return app_; }
    const ExpressionEvaluator& expressions() const { return expressions_; }
    QaLog& log() { return log_; }
    // Taps buttons through the pointer, as the window's player does.
    QaFinger& finger() { return finger_; }
    // A result line for the current command.
    void say(std::string_view text);
    // An expectation held / did not hold. A failure is listed again at the end
    // and makes the exit code 1; the script goes on.
    void pass(std::string_view detail);
    void fail(std::string_view why);
    // Stops the script after the current command.
    void end_script() { ended_ = true; }

    // Frames of the current step (see `step`); a quit signal that came stops
    // the script before the next of them.
    void run_frames(int64_t count);
    // Whole frames of the current step covering that much real time.
    int64_t frames_covering(double seconds) const;
    // Throws ScriptError when `frames` (what the script asked: "5 s", "80 frames")
    // is more than kMaxFrames.
    static void limit_frames(double frames, const std::string& asked);
    // Asks for a scene (a direct load or the boot), then runs frames until the
    // new scene is live and its components have started. False (after one
    // frame) when no new scene came.
    bool start_scene(const std::function<void()>& request);

  private:
    struct Failure {
        int line;
        std::string text;
    };
    // Thrown through the command that runs frames when a quit signal came;
    // no std::exception, so nothing on the way takes it for a failure.
    struct Stopped {
        int signal;
    };

    static void stop_if_signalled();
    int stopped(int signal);
    void list_failures();

    bool scene_started() const;
    // "line N: ERROR: what", then the line's text, shortened.
    void say_error(int number, const std::string& what, const ScriptLine& line);
    void execute(const ScriptLine& line);
    int finish(int exit_code);

    engine::Application& app_;
    QaLog& log_;
    ExpressionEvaluator expressions_;
    QaFinger finger_;
    std::map<std::string, CommandHandler> commands_;
    const ScriptLine* current_ = nullptr;
    int expectations_ = 0;
    std::vector<Failure> failures_;
    bool ended_ = false;
};

}  // namespace cargame
