/*
 * Gives test scripts control over the simulated ad network and a way to read it back. The ads
 * command either closes the full-screen ad or finds its first word in the settings() table, whose
 * entry parses the value and changes the network's config or the platform. The ads.* expressions
 * ask the same shared AdNetwork instance when they are evaluated, so they see what earlier
 * commands did. Malformed input throws ScriptError, while a close that cannot happen is reported
 * as a failed expectation.
 */
#include "app/ads_console.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/qa_console.h"
#include "engine/app/application.h"
#include "packages/adnet/ad_network.h"

namespace cargame {

namespace {

using adnet::NetworkConfig;

// Accepts exactly these two lowercase words; `setting` serves only to name the culprit in the
// error.
bool on_off(std::string_view text, std::string_view setting) {
    if (text == "on") return true;
    if (text == "off") return false;
    throw ScriptError("ads " + std::string(setting) + " takes on or off, not " +
                      quoted(std::string(text)));
}

// Only a number parsed into the int32_t alternative passes: for any other alternative get_if gives
// null. 0 is accepted, negatives are not.
int32_t megabytes(std::string_view text) {
    const engine::Value v = parse_number(text);
    const auto* mb = std::get_if<int32_t>(&v);
    if (!mb || *mb < 0)
        throw ScriptError("ads memory takes whole megabytes, not " + quoted(std::string(text)));
    return *mb;
}

// Passes an edit of the config rather than a whole config, so each setting names just the member
// it changes.
void set_network(const std::function<void(NetworkConfig&)>& change) {
    adnet::AdNetwork::instance().configure(change);
}

// One `ads` setting: what it changes, given the value as written.
struct Setting {
    // Points at the literal given in the table, which is also the word the script writes.
    const char* name;
    std::function<void(engine::Application& app, std::string_view value)> apply;
};

// A switch of the network's behaviour; an inverted one clears the member when on.
Setting flag(const char* name, bool NetworkConfig::*member, bool inverted = false) {
    // The captures are copies because the function lives on in the static table after flag has
    // returned.
    return {name, [name, member, inverted](engine::Application&, std::string_view value) {
                // The comparison acts as an exclusive or: for close-early, which is inverted, on
                // gives true != true, so grant_reward becomes false, and off makes it true. Other
                // flags pass through unchanged.
                const bool on = on_off(value, name) != inverted;
                set_network([&](NetworkConfig& c) { c.*member = on; });
            }};
}

// A time of the network's behaviour, in real seconds.
Setting seconds(const char* name, double NetworkConfig::*member) {
    return {name, [name, member](engine::Application&, std::string_view value) {
                // The value is parsed before the config is touched, so a bad amount that throws
                // leaves the network as it was.
                const double s = parse_amount(value, std::string("ads ") + name);
                set_network([&](NetworkConfig& c) { c.*member = s; });
            }};
}

const std::vector<Setting>& settings() {
    // Built on the first call and then shared. A new setting needs only a row here: the command's
    // lookup and its error message both walk this table.
    static const std::vector<Setting> table = {
        flag("consent-required", &NetworkConfig::consent_required),
        flag("consent-error", &NetworkConfig::consent_error),
        flag("form-error", &NetworkConfig::form_error),
        flag("fill", &NetworkConfig::fill),
        seconds("latency", &NetworkConfig::latency),
        seconds("length", &NetworkConfig::ad_length),
        flag("fail-load", &NetworkConfig::fail_load),
        flag("fail-show", &NetworkConfig::fail_show),
        flag("reward-after-close", &NetworkConfig::reward_after_close),
        flag("close-early", &NetworkConfig::grant_reward, true),
        seconds("expiry", &NetworkConfig::expiry),
        seconds("skip-after", &NetworkConfig::skip_after),
        {"internet",
         [](engine::Application& app, std::string_view value) {
             // The device and the network agree on whether there is a connection.
             const bool on = on_off(value, "internet");
             set_network([on](NetworkConfig& c) { c.internet = on; });
             // Both sides must be set together; changing one alone would let the game see a
             // connection that the network denies, or the reverse.
             app.platform().set_internet_reachable(on);
         }},
        {"memory",
         [](engine::Application& app, std::string_view value) {
             // Goes to the platform alone; the ad network's config is not involved.
             app.platform().set_system_memory_mb(megabytes(value));
         }},
    };
    return table;
}

std::string setting_names() {
    std::string names;
    // The separator goes in front of every name but the first, giving "consent-required,
    // consent-error" and so on in table order.
    for (const Setting& s : settings()) names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

// The player presses the close button of the full-screen ad on screen; it
// closes in the next frame. An expect failure when there is nothing to close.
void close_full_screen(QaConsole& console) {
    adnet::AdNetwork& network = adnet::AdNetwork::instance();
    // Taken before the close, since the messages below need the format and the elapsed time of the
    // ad being closed.
    const std::optional<adnet::FullScreenShowing> showing = network.full_screen_showing();
    if (!showing) return console.fail("ads close: no full-screen ad is on screen");
    const std::string format(adnet::format_name(showing->format));
    // The network decides whether the ad may close; a false here means it is still too early and
    // the ad stays.
    if (!network.close_full_screen())
        return console.fail("ads close: the " + format + " ad cannot be closed yet (" +
                            std::to_string(showing->elapsed) + " s on screen)");
    console.pass("ads close: the " + format + " ad closes");
}

// Takes at most two words. A missing one arrives as an empty string, which the checks below turn
// into an error of its own.
void ads(QaConsole& console, const ScriptLine& line) {
    TermReader reader(line.args);
    const std::string name(reader.next());
    const std::string value(reader.next());
    if (!reader.at_end())
        throw ScriptError("unexpected " + quoted(std::string(reader.rest())) + " at the end");
    if (name == "close") {
        if (!value.empty()) throw ScriptError("ads close takes no value, not " + quoted(value));
        return close_full_screen(console);
    }
    for (const Setting& s : settings()) {
        if (name != s.name) continue;
        if (value.empty()) throw ScriptError("ads " + name + " needs a value");
        // A bad value throws here, so the confirmation on the next line is printed only after the
        // setting took effect.
        s.apply(console.app(), value);
        return console.say("ads " + name + " is " + value);
    }
    // Reached when no row matched, which includes a bare `ads` with an empty name.
    throw ScriptError("ads takes close or one of " + setting_names() + ", not " + quoted(name));
}

// Turns a script's word into a format, or stops with the list of accepted words, so the counters
// are never asked about an unknown format.
adnet::AdFormat format_argument(const std::string& name) {
    if (auto format = adnet::format_from_name(name)) return *format;
    throw ScriptError("no ad format " + quoted(name) +
                      " (banner, interstitial, app_open, rewarded, rewarded_interstitial)");
}

// What the full-screen ad on screen shows the player; null when none is there.
void add_full_screen_roots(QaConsole& console) {
    // Wraps a reader of the showing ad into a root function. The null case is handled once here,
    // so each reader may assume an ad. `read` is copied into the returned function because that
    // outlives this call.
    const auto showing = [](auto read) {
        return [read](const std::string&) {
            const auto on_screen = adnet::AdNetwork::instance().full_screen_showing();
            if (!on_screen) return Evaluated::null("no full-screen ad on screen");
            return Evaluated::of(read(*on_screen));
        };
    };
    console.add_root("ads.full_screen", showing([](const adnet::FullScreenShowing& s) {
                         return engine::Value(std::string(adnet::format_name(s.format)));
                     }));
    console.add_root("ads.time_left", showing([](const adnet::FullScreenShowing& s) {
                         // The exact remainder, unlike the card's countdown: with 4.2 seconds left
                         // this gives 4.2 where the card shows 5.
                         return engine::Value(static_cast<float>(s.time_left));
                     }));
    console.add_root("ads.can_close", showing([](const adnet::FullScreenShowing& s) {
                         return engine::Value(s.can_close);
                     }));
}

}  // namespace

void add_ads_commands(QaConsole& console) {
    // The command keeps a reference to the console, so the console must live as long as the
    // command can run.
    console.add_command("ads", [&console](const ScriptLine& line) { ads(console, line); });
    console.add_root(
        "ads.requests",
        [](const std::string& format) {
            // The format is checked when the expression is evaluated, not at registration.
            return Evaluated::of(adnet::AdNetwork::instance().requests(format_argument(format)));
        },
        RootArgument::Required);
    console.add_root(
        "ads.shows",
        [](const std::string& format) {
            return Evaluated::of(adnet::AdNetwork::instance().shows(format_argument(format)));
        },
        RootArgument::Required);
    console.add_root("ads.visible_banners", [](const std::string&) {
        return Evaluated::of(adnet::AdNetwork::instance().visible_banners());
    });
    console.add_root("ads.consent_forms", [](const std::string&) {
        return Evaluated::of(adnet::AdNetwork::instance().consent_forms_shown());
    });
    add_full_screen_roots(console);
}

}  // namespace cargame
