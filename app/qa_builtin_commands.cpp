/*
 * Implements the console's built-in script commands as functions of one shape and registers them
 * by name. A handler parses the text after the command, acts on the application, its world or its
 * store, and reports through the console. Two kinds of trouble are kept apart: a line that is
 * malformed or asks for something impossible throws ScriptError, while a game that is not in the
 * expected state is reported with `fail`. Conditions are shared by `expect` and `until`, and
 * button checks by `click` and `invoke`.
 */
#include "app/qa_builtin_commands.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/qa_compare.h"
#include "app/qa_console.h"
#include "engine/app/application.h"
#include "engine/core/bounded_file.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs_file.h"
#include "engine/ui/button.h"

namespace cargame {

namespace {

using engine::Value;

void no_arguments(const ScriptLine& line) {
    if (!line.args.empty()) throw ScriptError(line.command + " takes nothing after it");
}

// The rest of the line as a name (scene, object path), surrounding quotes removed.
std::string name_argument(const ScriptLine& line, const char* what) {
    std::string name = strip_quotes(line.args);
    if (name.empty()) throw ScriptError(line.command + " needs " + what);
    return name;
}

// Accepts only what parse_number returns as an int32_t; a number of another type is refused, not
// rounded or cut. Empty text gets its own message, so a missing argument is told apart from a
// wrong one.
int32_t int_argument(std::string_view text, const char* what) {
    if (text.empty()) throw ScriptError(std::string("expected ") + what);
    const Value v = parse_number(text);
    if (!std::holds_alternative<int32_t>(v))
        throw ScriptError(std::string(what) + " must be a whole number");
    return std::get<int32_t>(v);
}

// "X is 3", and the other side too when it was an expression.
std::string actual_text(const Condition& c, const Evaluated& actual, const Evaluated& expected) {
    std::string text = c.subject.text + " is " + describe(actual);
    if (!c.expected.literal) text += ", " + c.expected.text + " is " + describe(expected);
    return text;
}

// Game code run by a command: what it throws is the game's fault, so it is
// a failure, as the frame loop logs and skips a callback that throws.
bool run_game_code(QaConsole& console, const std::string& what, const std::function<void()>& code) {
    // True means the code ran to its end. A caller prints its own success line only then, because
    // a throw has already been reported here as the command's failure.
    try {
        code();
        return true;
    } catch (const std::exception& e) {
        console.fail(what + " threw: " + e.what());
    } catch (...) {
        console.fail(what + " threw an unknown exception");
    }
    return false;
}

// Both sides are evaluated afresh on every call, so `until` sees the state after each frame. The
// results go out through the pointers even when the condition does not hold, since the failure
// message needs them.
bool check(QaConsole& console, const Condition& c, Evaluated* actual, Evaluated* expected) {
    *actual = console.expressions().evaluate(c.subject);
    *expected = console.expressions().evaluate(c.expected);
    return holds(*actual, c.op, *expected, c.within.value_or(kDefaultNearTolerance));
}

// A level that is neither Error nor Warning leaves `level` empty, and the search is then not tied
// to one.
void expect_log(QaConsole& console, const LogExpectation& e) {
    std::optional<engine::LogLevel> level;
    if (e.level == LogExpectation::Level::Error) level = engine::LogLevel::Error;
    if (e.level == LogExpectation::Level::Warning) level = engine::LogLevel::Warning;
    const bool found = console.log().has(level, e.text);
    // Passes when the line was found and wanted, or absent and unwanted. On a mismatch `found`
    // alone tells which message fits: found means it was to be absent.
    if (found == e.has) {
        console.pass("");
    } else {
        console.fail(found ? "a line contains " + quoted(e.text)
                           : "no line contains " + quoted(e.text));
    }
}

void expect(QaConsole& console, const ScriptLine& line) {
    // The log form is tried first; when the text is not one, the parser returns nothing and the
    // line is read as a condition.
    if (const std::optional<LogExpectation> log = parse_log_expectation(line.args))
        return expect_log(console, *log);
    const Condition c = parse_condition(line.args, Within::Tolerance);
    Evaluated actual, expected;
    if (check(console, c, &actual, &expected)) {
        console.pass(describe(actual));
    } else {
        console.fail(actual_text(c, actual, expected));
    }
}

void until(QaConsole& console, const ScriptLine& line) {
    constexpr double kDefaultSeconds = 60;
    Condition c = parse_condition(line.args, Within::Seconds);
    // Has to be read before the reset below, which empties the field that holds the script's time
    // limit.
    const double seconds = c.within.value_or(kDefaultSeconds);
    // within is the time limit here; `~` keeps its default tolerance.
    c.within.reset();
    const int64_t limit = console.frames_covering(seconds);
    Evaluated actual, expected;
    // The condition is tested before the first frame and again after the last one. With a limit of
    // 60 it is checked after 0, 1, ... 60 frames, so 61 checks for 60 frames run, and a condition
    // that already holds passes after 0 frames.
    for (int64_t frames = 0;; ++frames) {
        if (check(console, c, &actual, &expected))
            return console.pass("after " + std::to_string(frames) + " frames");
        if (frames >= limit) break;
        console.run_frames(1);
    }
    console.fail("still not so after " + std::to_string(limit) +
                 " frames: " + actual_text(c, actual, expected));
}

void boot(QaConsole& console, const ScriptLine& line) {
    no_arguments(line);
    engine::Application& app = console.app();
    // A scene that does not start throws instead of counting as a failed expectation. The name
    // printed below is read from the world, since the script did not give one.
    if (!console.start_scene([&app] { app.boot(); }))
        throw ScriptError("the first scene of the build list could not be started (see the log)");
    console.say("scene " + quoted(app.world().active_scene().name()) + " started");
}

void load(QaConsole& console, const ScriptLine& line) {
    const std::string name = name_argument(line, "a scene name");
    engine::World& world = console.app().world();
    if (!console.start_scene([&] { world.scenes().load_scene(name); }))
        throw ScriptError("scene " + quoted(name) + " could not be loaded (see the log)");
    console.say("scene " + quoted(name) + " started");
}

void run(QaConsole& console, const ScriptLine& line) {
    const int64_t frames = console.frames_covering(parse_amount(line.args, "seconds"));
    // The script gives seconds but the report gives the frames they were turned into, the unit in
    // which the game really advances.
    console.run_frames(frames);
    console.say("ran " + std::to_string(frames) + " frames");
}

void frames(QaConsole& console, const ScriptLine& line) {
    const int32_t n = int_argument(line.args, "a number of frames");
    if (n < 0) throw ScriptError("a number of frames cannot be negative");
    // This count comes straight from the script and not from frames_covering, so the limit is
    // applied here, before any frame runs.
    QaConsole::limit_frames(n, std::to_string(n) + " frames");
    console.run_frames(n);
    console.say("ran " + std::to_string(n) + " frames");
}

void step(QaConsole& console, const ScriptLine& line) {
    const double seconds = parse_amount(line.args, "seconds");
    // Zero is refused along with negative values, because frames of no length would pass without
    // moving game time on.
    if (seconds <= 0) throw ScriptError("the frame step must be more than 0 seconds");
    console.app().set_frame_step(seconds);
    console.say("frame step " + line.args + " s");
}

void call(QaConsole& console, const ScriptLine& line) {
    const CallRequest plan = parse_call(line.args);
    const Evaluated target = console.expressions().evaluate(plan.target);
    // A null target is a matter of the game's state, so it fails the command; a target that is
    // something other than a component is a mistake in the script and throws below.
    if (target.is_null()) return console.fail(plan.target.text + " is " + describe(target));
    auto* const* component = std::get_if<engine::Component*>(&target.value);
    if (!component)
        throw ScriptError(plan.target.text + " is " + describe(target) +
                          ", not a component with operations");
    std::string why;
    // Checks the operation's name and argument against the component's class before anything is
    // invoked. The pointer from find_op below is used without a null test on the strength of this
    // check, so the two must stay in this order.
    if (!engine::check_binding((*component)->class_info(), plan.op, plan.arg, &why))
        throw ScriptError(why);
    const engine::OpInfo* op = (*component)->class_info().find_op(plan.op);
    if (run_game_code(console, plan.target.text + "." + plan.op,
                      [&] { op->invoke(*component, plan.arg); }))
        console.say("called " + plan.target.text + "." + plan.op);
}

void set(QaConsole& console, const ScriptLine& line) {
    const Assignment a = parse_assignment(line.args);
    const Evaluated target = console.expressions().evaluate(a.target);
    // An empty `assign` means there is nowhere to write. If a null on the way is the cause, its
    // reason is reported as a failure; otherwise the expression is one that cannot be set, which
    // is the script's mistake.
    if (!target.assign) {
        if (target.is_null() && !target.null_reason.empty())
            return console.fail("cannot set " + a.target.text + ": " + target.null_reason);
        throw ScriptError(a.target.text + " cannot be set");
    }
    const Evaluated value = console.expressions().evaluate(a.value);
    // Only a null that carries a reason, one met while looking the value up, stops the command. A
    // null without a reason goes on and is assigned like another value.
    if (value.is_null() && !value.null_reason.empty())
        return console.fail("cannot set " + a.target.text + ": " + value.null_reason);
    if (value.storage)
        throw ScriptError("a whole array or record cannot be assigned; set its elements");
    // Reached only after both sides have been evaluated and checked, so a refused line leaves the
    // target as it was.
    target.assign(value.value);
    console.say(a.target.text + " = " + describe(value));
}

void print(QaConsole& console, const ScriptLine& line) {
    TermReader reader(line.args);
    const std::string_view term = reader.next();
    if (term.empty()) throw ScriptError("print needs an expression");
    // Exactly one term is taken. Text left after it is an error, so a mistyped line is not half
    // printed.
    if (!reader.at_end())
        throw ScriptError("unexpected " + quoted(std::string(reader.rest())) +
                          " after the expression");
    console.say(std::string(term) + " = " +
                describe(console.expressions().evaluate(parse_expression(term))));
}

void log_clear(QaConsole& console, const ScriptLine& line) {
    // The whole rest of the line is compared, so extra words after `clear` are refused too.
    if (line.args != "clear") throw ScriptError("the log command is `log clear`");
    // expect_log searches this same log, so later log expectations no longer see the lines written
    // before this point.
    console.log().clear();
    console.say("log cleared");
}

// The button at `line`'s path when it can be clicked at all; a failed expect
// (and nullptr) otherwise.
engine::Button* clickable_button(QaConsole& console, const ScriptLine& line) {
    // Returns a null pointer that converts to engine::Button*, so a check below can report its
    // reason and leave in one statement.
    const auto refuse = [&console](const std::string& why) {
        console.fail(why);
        return nullptr;
    };
    const std::string path = name_argument(line, "an object path");
    engine::GameObject* object = console.app().world().find_path(path);
    // The checks go from the object to its Button and then to their state. The later ones use the
    // pointers the earlier ones proved, and only the first trouble is reported.
    if (!object) return refuse("no object at " + path);
    auto* button = object->get_component<engine::Button>();
    if (!button) return refuse(path + " has no Button");
    if (!object->active_in_hierarchy()) return refuse(path + " is not active in the hierarchy");
    if (!button->enabled()) return refuse("the Button of " + path + " is disabled");
    if (!button->interactable()) return refuse(path + " is not interactable");
    return button;
}

// A tap as the player's: a press and a lift at the button's centre through
// the pointer, refused when something else there would take it.
void click(QaConsole& console, const ScriptLine& line) {
    engine::Button* button = clickable_button(console, line);
    // The reason was already reported by clickable_button, so nothing is added here.
    if (!button) return;
    engine::World& world = console.app().world();
    // Asked before the tap is made: a refused click sends no press into the game, where another
    // object could have reacted to it.
    if (const std::string why = console.finger().why_not(world, *button); !why.empty())
        return console.fail(why);
    if (run_game_code(console, "the tap on " + line.args,
                      [&] { console.finger().tap(world, *button); }))
        console.pass("");
}

// The button's click without a finger, whatever covers it: for a button no
// player can reach (behind an ad the script cannot close, say).
void invoke(QaConsole& console, const ScriptLine& line) {
    engine::Button* button = clickable_button(console, line);
    if (!button) return;
    // Goes straight to the button's click and skips the finger's `why_not`, but the button must
    // still be active, enabled and interactable, as for `click`.
    if (run_game_code(console, "the click on " + line.args, [button] { button->click(); }))
        console.pass("");
}

void pref(QaConsole& console, const ScriptLine& line) {
    TermReader reader(line.args);
    const std::string_view kind = reader.next();
    const std::string_view key_term = reader.next();
    if (kind != "int" && kind != "string")
        throw ScriptError("expected pref int <key> <n> or pref string <key> <text>");
    if (key_term.empty()) throw ScriptError("expected a key after pref " + std::string(kind));
    // A quoted key is unquoted and a bare one is taken as it stands. Looking at the first
    // character relies on the empty check just above.
    const std::string key =
        key_term.front() == '"' ? parse_quoted(key_term) : std::string(key_term);
    engine::Prefs& prefs = console.app().prefs();
    if (kind == "int") {
        const std::string_view number = reader.next();
        const int32_t value = int_argument(number, "a whole number after the key");
        // Tested before set_int, so a line with something after the number leaves the store
        // unchanged.
        if (!reader.at_end())
            throw ScriptError("unexpected " + quoted(std::string(reader.rest())) +
                              " after the number");
        prefs.set_int(key, value);
        console.say(key + " = " + std::to_string(value));
        return;
    }
    const std::string_view rest = reader.rest();
    // This is the raw rest of the line. For `pref string name ""` it holds the two quote
    // characters, so it is not empty and the empty text can be stored; with nothing after the key
    // it is refused.
    if (rest.empty()) throw ScriptError("expected a text after the key (\"\" for the empty text)");
    const std::string text = parse_line_text(rest);
    prefs.set_string(key, text);
    console.say(key + " = " + quoted(text));
}

void background(QaConsole& console, const ScriptLine& line) {
    no_arguments(line);
    console.app().go_background();
    console.say("in the background");
}

void foreground(QaConsole& console, const ScriptLine& line) {
    no_arguments(line);
    console.app().go_foreground();
    console.say("in the foreground");
}

// Empty when the save folder's store file holds the store as it stands
// (no file at all for a store that never held a key); else what is wrong.
// Read back rather than taken on trust: a failed write only logs.
std::string unsaved_store(engine::Application& app) {
    const std::filesystem::path file = engine::PrefsFile(app.options().save_dir).main_path();
    const engine::PrefsData store = app.prefs().contents();
    const engine::BoundedFile::Read read =
        engine::BoundedFile::read(file, engine::PrefsFile::kMaxBytes);
    // A missing file is fine only for an empty store. When the store has keys, a missing file goes
    // on to the checks below.
    if (read.state == engine::BoundedFile::State::Missing && store.empty()) return {};
    if (!read)
        return file.string() + " " +
               engine::BoundedFile::trouble(read, engine::PrefsFile::kMaxBytes, "a save");
    std::string why;
    const std::optional<engine::PrefsData> saved = engine::PrefsFile::decode(read.bytes, &why);
    if (!saved) return file.string() + " is " + why;
    // The contents are compared as a whole, so a readable but older file is noticed too: if it
    // still holds 2 for a key that is now 3, the save counts as failed.
    if (*saved != store) return file.string() + " does not hold the store as it stands";
    return {};
}

void quit(QaConsole& console, const ScriptLine& line) {
    no_arguments(line);
    // Has to come before the comparison, since quitting is what flushes the store to the file that
    // unsaved_store reads back.
    console.app().quit();
    if (const std::string why = unsaved_store(console.app()); !why.empty())
        console.fail("the store could not be saved: " + why + " (see the log)");
    else
        console.say("quit: the store is flushed");
    // Runs after either report, so the script ends here even when the save failed.
    console.end_script();
}

}  // namespace

void add_builtin_commands(QaConsole& console) {
    using Command = void (*)(QaConsole&, const ScriptLine&);
    // A new command needs a handler with this signature and a row here; the text on the left is
    // the word a script uses, which can differ from the function's name, as with `log`.
    static constexpr std::pair<const char*, Command> kCommands[] = {
        {"boot", boot},
        {"load", load},
        {"run", run},
        {"frames", frames},
        {"step", step},
        {"until", until},
        {"call", call},
        {"set", set},
        {"print", print},
        {"expect", expect},
        {"log", log_clear},
        {"click", click},
        {"invoke", invoke},
        {"pref", pref},
        {"background", background},
        {"foreground", foreground},
        {"quit", quit},
    };
    for (const auto& entry : kCommands) {
        const Command command = entry.second;
        // The handler pointer is copied into the lambda but the console is held by reference, so
        // the console must outlive the commands registered on it.
        console.add_command(
            entry.first, [&console, command](const ScriptLine& line) { command(console, line); });
    }
}

}  // namespace cargame
