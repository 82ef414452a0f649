/*
 * Lets a script choose the answer of the analytics dependency check and count logged events by
 * name. The command stores the chosen status in the analytics service ahead of the check, so it
 * must run before the check it is meant to influence; analytics.events reads the service's count
 * on evaluation.
 */
#include "app/analytics_console.h"

#include <string>

#include "app/qa_console.h"
#include "packages/analytics/analytics.h"

namespace cargame {

namespace {

void analytics_status(QaConsole& console, const ScriptLine& line) {
    TermReader reader(line.args);
    // All the words are checked before the outcome is set, so a malformed line changes nothing.
    if (reader.next() != "status") throw ScriptError("expected analytics status available|<word>");
    const std::string word(reader.next());
    if (word.empty()) throw ScriptError("analytics status needs available or a word");
    if (!reader.at_end())
        throw ScriptError("unexpected " + quoted(std::string(reader.rest())) + " at the end");
    const auto status = analytics::DependencyStatus::from_word(word);
    analytics::Analytics::set_dependency_outcome(status);
    console.say("the analytics dependency check will answer " + status.name());
}

}  // namespace

void add_analytics_commands(QaConsole& console) {
    console.add_command("analytics",
                        [&console](const ScriptLine& line) { analytics_status(console, line); });
    console.add_root(
        "analytics.events",
        [](const std::string& name) {
            return Evaluated::of(analytics::Analytics::events_logged(name));
        },
        RootArgument::Required);
}

}  // namespace cargame
