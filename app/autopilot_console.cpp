#include "app/autopilot_console.h"

#include <string>
#include <string_view>

#include "app/qa_console.h"
#include "app/qa_parser.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/modes/AutopilotRoute.h"
#include "packages/vehicle/autopilot.h"

namespace cargame {

namespace {

constexpr const char* kObjectName = "Autopilot";

vehicle::Autopilot* running(engine::World& world) {
    return static_cast<vehicle::Autopilot*>(
        world.find_first(engine::class_of<vehicle::Autopilot>(), true));
}

void autopilot(QaConsole& console, const ScriptLine& line) {
    TermReader reader(line.args);
    const std::string_view word = reader.next();
    if ((word != "on" && word != "off") || !reader.next().empty())
        throw ScriptError("autopilot takes on or off");
    engine::World& world = console.app().world();
    vehicle::Autopilot* pilot = running(world);
    if (word == "off") {
        if (pilot) engine::destroy(&pilot->game_object());
        return console.say("the autopilot is off");
    }
    if (!pilot) world.create_object(kObjectName)->add_component<AutopilotRoute>();
    console.say("the autopilot drives");
}

}  // namespace

void add_autopilot_commands(QaConsole& console) {
    console.add_command("autopilot",
                        [&console](const ScriptLine& line) { autopilot(console, line); });
    console.add_root("autopilot.status", [&console](const std::string&) {
        vehicle::Autopilot* pilot = running(console.app().world());
        return Evaluated::of(pilot ? pilot->status() : std::string());
    });
}

}  // namespace cargame
