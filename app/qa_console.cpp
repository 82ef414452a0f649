/*
 * Runs a script line by line against the application and turns what happens into log lines and one
 * exit code. run splits the text and hands each line to the handler registered under its command;
 * handlers report through pass, fail and say, and current_ tells which line their output belongs
 * to. Mistakes and quit signals travel as exceptions up to the loop in run, while failed
 * expectations are only collected, so the script goes on. The counters, the failure list and
 * ended_ are reset at the start of a run.
 */
#include "app/qa_console.h"

#include <cmath>
#include <sstream>

#include "app/quit_signals.h"
#include "engine/app/application.h"
#include "engine/core/bounded_file.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace cargame {

namespace {

// A stream prints six significant digits and no trailing zeros: 1/60 reads `0.0166667 s`, 5 reads
// `5 s`.
std::string seconds_text(double seconds) {
    std::ostringstream text;
    text << seconds << " s";
    return text.str();
}

}  // namespace

QaConsole::QaConsole(engine::Application& app, QaLog& log)
    : app_(app), log_(log), expressions_(app.world()) {}

void QaConsole::add_command(std::string name, CommandHandler handler) {
    commands_[std::move(name)] = std::move(handler);
}

void QaConsole::add_root(std::string name, ExpressionEvaluator::RootHandler handler,
                         RootArgument argument) {
    expressions_.add_root(std::move(name), std::move(handler), argument);
}

int QaConsole::run_file(const std::filesystem::path& path) {
    const engine::BoundedFile::Read script = engine::BoundedFile::read(path, kMaxScriptBytes);
    if (!script) {
        log_.say("ERROR: the script " + path.string() + " " +
                 engine::BoundedFile::trouble(script, kMaxScriptBytes, "a script"));
        return kScriptError;
    }
    return run(script.bytes);
}

int QaConsole::run(std::string_view script) {
    const QuitSignals signals;
    expectations_ = 0;
    failures_.clear();
    ended_ = false;
    const std::vector<ScriptLine> lines = split_script(script);
    // A misspelt command stops the script before anything runs.
    for (const ScriptLine& line : lines) {
        if (!has_command(line.command)) {
            log_.say("line " + std::to_string(line.number) + ": ERROR: unknown command " +
                     quoted(line.command));
            return finish(kScriptError);
        }
    }
    for (const ScriptLine& line : lines) {
        // Points into the local `lines`, so it must be null again before this function returns;
        // finish and stopped both see to that.
        current_ = &line;
        try {
            stop_if_signalled();
            execute(line);
        } catch (const Stopped& s) {
            return stopped(s.signal);
        } catch (const ScriptError& e) {
            // An error without a line of its own (line() is 0) gets the number of the line being
            // run.
            say_error(e.line() ? e.line() : line.number, e.what(), line);
            return finish(kScriptError);
        } catch (const std::exception& e) {
            say_error(line.number, std::string("the console failed: ") + e.what(), line);
            return finish(kScriptError);
        }
        // Checked after the command, so the one that called end_script still completes, and
        // failures before it still count.
        if (ended_) break;
    }
    current_ = nullptr;
    return finish(failures_.empty() ? kPassed : kFailed);
}

void QaConsole::say_error(int number, const std::string& what, const ScriptLine& line) {
    log_.say("line " + std::to_string(number) + ": ERROR: " + what);
    log_.say("  in: " + quoted(line.text));
}

void QaConsole::execute(const ScriptLine& line) {
    // at() relies on run having checked every command name before the first line is executed.
    commands_.at(line.command)(line);
}

void QaConsole::stop_if_signalled() {
    if (const int signal = QuitSignals::caught()) throw Stopped{signal};
}

// Reads current_ unchecked, so it may be called only while a line is being run. It does not go
// through finish, which would report a script without failures as passed.
int QaConsole::stopped(int signal) {
    const int exit_code = QuitSignals::exit_code(signal);
    log_.say("line " + std::to_string(current_->number) + ": " + QuitSignals::name(signal) +
             " came; the script stops before its end and the game quits (exit code " +
             std::to_string(exit_code) + ")");
    current_ = nullptr;
    app_.quit();
    list_failures();
    return exit_code;
}

void QaConsole::list_failures() {
    if (failures_.empty()) return;
    log_.say("script failed: " + std::to_string(failures_.size()) + " of " +
             std::to_string(expectations_) + " expectations failed:");
    for (const Failure& f : failures_) log_.say("  line " + std::to_string(f.line) + ": " + f.text);
}

// Failures are listed whatever the exit code, so a script error does not hide expectations that
// failed before it.
int QaConsole::finish(int exit_code) {
    current_ = nullptr;
    list_failures();
    if (exit_code == kScriptError) {
        log_.say("script stopped by the error above");
    } else if (failures_.empty()) {
        log_.say("script passed: " + std::to_string(expectations_) + " expectations held");
    }
    return exit_code;
}

void QaConsole::say(std::string_view text) {
    const std::string where =
        current_ ? "line " + std::to_string(current_->number) + ": " : std::string();
    log_.say(where + std::string(text));
}

void QaConsole::pass(std::string_view detail) {
    ++expectations_;
    say("ok: " + (current_ ? current_->text : std::string()) +
        (detail.empty() ? "" : " (" + std::string(detail) + ")"));
}

void QaConsole::fail(std::string_view why) {
    ++expectations_;
    const std::string text = (current_ ? current_->text + ": " : std::string()) + std::string(why);
    say("FAIL: " + text);
    failures_.push_back({current_ ? current_->number : 0, text});
}

void QaConsole::run_frames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        stop_if_signalled();
        app_.tick(app_.frame_step());
    }
}

void QaConsole::limit_frames(double frames, const std::string& asked) {
    // Written as a negated <= so that NaN, for which the comparison is false, is refused as well.
    if (!(frames <= static_cast<double>(kMaxFrames)))
        throw ScriptError(asked + " is more than the " + std::to_string(kMaxFrames) +
                          " frames one command may run");
}

int64_t QaConsole::frames_covering(double seconds) const {
    // At a step of 0.02 s, 0.05 s is 2.5 frames and becomes 3, so the time is fully covered. The
    // limit is tested on the double, before the cast, because a value too large for int64_t cannot
    // be converted.
    const double frames = seconds / app_.frame_step();
    limit_frames(frames,
                 seconds_text(seconds) + " at a frame step of " + seconds_text(app_.frame_step()));
    // A remainder left by decimal input (2 / (1/60) = 120.000...01) is not a frame.
    return static_cast<int64_t>(std::ceil(frames - 1e-6));
}

bool QaConsole::scene_started() const {
    engine::World& world = app_.world();
    const engine::Scene* scene = &world.active_scene();
    // Dead, inactive or disabled components and those of other scenes are not waited for; a scene
    // with none left to wait for counts as started.
    for (const engine::Component* c : world.components())
        if (c->alive() && c->game_object().scene() == scene && c->is_active_and_enabled() &&
            !c->started())
            return false;
    return true;
}

bool QaConsole::start_scene(const std::function<void()>& request) {
    const engine::Scene* before = &app_.world().active_scene();
    request();
    run_frames(1);
    if (&app_.world().active_scene() == before) return false;
    // Waits at most kMaxStartFrames more frames and returns true either way: true means that a new
    // scene is live, not that every component in it has started.
    for (int i = 0; i < kMaxStartFrames && !scene_started(); ++i) run_frames(1);
    return true;
}

}  // namespace cargame
