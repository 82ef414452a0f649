/*
 * Switches the autopilot on and off from the console and reports its status, leaving the search,
 * creation and removal to autopilot_start.
 */
#include "app/autopilot_console.h"

#include <string>
#include <string_view>

#include "app/autopilot_start.h"
#include "app/qa_console.h"
#include "app/qa_parser.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "packages/vehicle/autopilot.h"

namespace cargame {

namespace {

void autopilot(QaConsole& console, const ScriptLine& line) {
    TermReader reader(line.args);
    const std::string_view word = reader.next();
    // The second next() has to come back empty, so `autopilot on now` is refused along with a
    // missing or unknown word.
    if ((word != "on" && word != "off") || !reader.next().empty())
        throw ScriptError("autopilot takes on or off");
    engine::World& world = console.app().world();
    if (word == "off") {
        stop_autopilot(world);
        return console.say("the autopilot is off");
    }
    start_autopilot(world);
    console.say("the autopilot drives");
}

}  // namespace

void add_autopilot_commands(QaConsole& console) {
    console.add_command("autopilot",
                        [&console](const ScriptLine& line) { autopilot(console, line); });
    console.add_root("autopilot.status", [&console](const std::string&) {
        // Looked up at each evaluation, because stop_autopilot destroys the object and a kept
        // pointer would be left dangling.
        vehicle::Autopilot* pilot = running_autopilot(console.app().world());
        return Evaluated::of(pilot ? pilot->status() : std::string());
    });
}

}  // namespace cargame
