/*
 * Registers the names an expression can start from, each with a function that fetches its value
 * from the world, the preferences or the platform. The fetch happens when the expression is
 * evaluated, so a condition tested frame after frame sees current values. An object lookup that
 * finds nothing gives a null carrying its reason. The functions hold references to the application
 * and its world, which must therefore outlive the console's use of them.
 */
#include "app/qa_builtin_roots.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/qa_console.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"

namespace cargame {

namespace {

using engine::Value;

// A value that can be read but not set.
Evaluated read_only(Value v) {
    return Evaluated::of(std::move(v));
}

// Takes whole numbers as well as floats, so both 1 and 0.5 work. The world is changed only after
// every check has passed.
void set_time_scale(engine::World& world, const Value& v) {
    float scale = 0;
    if (const auto* i = std::get_if<int32_t>(&v))
        scale = static_cast<float>(*i);
    else if (const auto* f = std::get_if<float>(&v))
        scale = *f;
    else
        throw ScriptError("time.scale takes a number, not " + engine::value_to_string(v));
    // Written as !(scale >= 0) so that NaN is refused too, since scale < 0 would be false for it.
    // Infinity is caught by isfinite, and zero is allowed.
    if (!(scale >= 0) || !std::isfinite(scale)) throw ScriptError("time.scale cannot be negative");
    world.time_state().time_scale = scale;
}

}  // namespace

void add_builtin_roots(QaConsole& console) {
    engine::Application& app = console.app();
    engine::World& world = app.world();
    console.add_root(
        "obj",
        [&world](const std::string& path) {
            engine::GameObject* o = world.find_path(path);
            return o ? Evaluated::of(o) : Evaluated::null("no object at " + path);
        },
        RootArgument::Required);
    console.add_root(
        "tag",
        [&world](const std::string& tag) {
            engine::GameObject* o = world.find_with_tag(tag);
            return o ? Evaluated::of(o) : Evaluated::null("no active object is tagged " + tag);
        },
        RootArgument::Required);
    console.add_root(
        "pref.int", [&app](const std::string& key) { return read_only(app.prefs().get_int(key)); },
        RootArgument::Required);
    console.add_root(
        "pref.string",
        [&app](const std::string& key) { return read_only(app.prefs().get_string(key)); },
        RootArgument::Required);
    // pref.int and pref.string have no null case, so this is the way to tell a missing key from a
    // stored value.
    console.add_root(
        "pref.has", [&app](const std::string& key) { return read_only(app.prefs().has_key(key)); },
        RootArgument::Required);
    console.add_root("time.scale", [&world](const std::string&) {
        Evaluated e = Evaluated::of(world.time_state().time_scale);
        // The set command looks for this function and calls it; the roots made with read_only are
        // given none here.
        e.assign = [&world](const Value& v) { set_time_scale(world, v); };
        return e;
    });
    console.add_root("time.game", [&world](const std::string&) {
        // Narrowed to float, so long runs read more coarsely: around 20000 seconds, neighbouring
        // values are about 0.002 apart.
        return read_only(static_cast<float>(world.time_state().time));
    });
    console.add_root("time.real", [&world](const std::string&) {
        return read_only(static_cast<float>(world.time_state().unscaled_time));
    });
    console.add_root("time.frame", [&world](const std::string&) {
        // Capped before the cast, so a count above 2147483647 reads as that number and does not
        // turn negative.
        const int64_t frame =
            std::min<int64_t>(world.time_state().frame_count, std::numeric_limits<int32_t>::max());
        return read_only(static_cast<int32_t>(frame));
    });
    console.add_root("scene.name", [&world](const std::string&) {
        return read_only(world.active_scene().name());
    });
    console.add_root("app.quality", [&app](const std::string&) {
        return read_only(app.platform().quality_level());
    });
    console.add_root("app.sleep_timeout", [&app](const std::string&) {
        return read_only(app.platform().sleep_timeout());
    });
    console.add_root("app.opened_url",
                     [&app](const std::string&) { return read_only(app.platform().opened_url()); });
    console.add_root("app.quit_requested", [&app](const std::string&) {
        return read_only(app.platform().quit_requested());
    });
    console.add_root("app.vibrations", [&app](const std::string&) {
        return read_only(static_cast<int32_t>(app.platform().vibrate_count()));
    });
}

}  // namespace cargame
