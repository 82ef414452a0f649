/*
 * Both start and update look up the ABC instance afresh through selector and do nothing further
 * when it returns null.
 */
#include "game/shell/abc2.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/shell/ABC.h"
#include "game/shell/PrefKeys.h"

void abc2::describe(engine::TypeInfo<abc2>& t) {
    t.field("Show1", &abc2::Show1);
    t.field("Show2", &abc2::Show2);
    t.field("Show3", &abc2::Show3);
    t.field("Show4", &abc2::Show4);
    t.field("Show5", &abc2::Show5);
    t.field("Show6", &abc2::Show6);
    t.field("Show7", &abc2::Show7);
}

ABC* abc2::selector(const char* operation) {
    ABC* found = ABC::find_instance();
    // One flag serves both callers, so the error is logged once, naming whichever operation missed
    // first. Nothing here clears the flag, even if a selector turns up later.
    if (!found && !reported_missing_) {
        reported_missing_ = true;
        engine::Log::error(std::string("abc2.") + operation + " on " + game_object().path() +
                           ": there is no ABC selector to drive");
    }
    return found;
}

void abc2::start() {
    if (ABC* found = selector("start"))
        found->index = engine::Prefs::current().get_int(PrefKeys::Ind);
}

void abc2::update() {
    if (ABC* found = selector("update")) found->help();
}
