/*
 * Turns a recorded run into JSON text and back, checking the fields it uses on the way in. Reading
 * goes from read, which bounds the size, through parse, which makes a document of the bytes, to
 * from_json, which hands the parts to helpers; these report a wrong value by throwing BadReplay,
 * and from_json turns that into an empty result with a reason. Writing goes through to_json, whose
 * names and shapes have to change together with those the helpers look up.
 */
#include "app/replay_file.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_file.h"
#include "engine/core/safe_file.h"

namespace cargame {

namespace {

using Json = nlohmann::json;

// What is wrong with a document, as "<field>: <problem>".
class BadReplay : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Never returns, so callers go on to use a value right after its check. The text for a missing
// start is "clock.start: missing".
[[noreturn]] void refuse_replay(const std::string& where, const std::string& problem) {
    throw BadReplay(where + ": " + problem);
}

// "frames[3].car.brake" for the field `name` of the object at `where`.
std::string path_of(const std::string& where, const char* name) {
    // An empty `where` is the top level of the document, so its fields read "seed" and not
    // ".seed".
    return where.empty() ? name : where + "." + name;
}

// Callers make sure that `object` is a JSON object first: find on a list or a number just gives
// end(), and the wrong type would be reported as "missing". The reference points into the document
// and is good only as long as that lives.
const Json& replay_member(const Json& object, const char* name, const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end()) refuse_replay(path_of(where, name), "missing");
    return *it;
}

// Both bounds are allowed, and a whole number counts too: a throttle written as 1 is read as 1.0.
double number_between(const Json& object, const char* name, const std::string& where, double low,
                      double high) {
    const Json& value = replay_member(object, name, where);
    const std::string at = path_of(where, name);
    if (!value.is_number()) refuse_replay(at, "not a number");
    const double number = value.get<double>();
    if (!std::isfinite(number) || number < low || number > high)
        refuse_replay(at, value.dump() + " is not a number from " + Json(low).dump() + " to " +
                              Json(high).dump());
    return number;
}

int64_t integer_between(const Json& value, const std::string& at, int64_t low, int64_t high) {
    // The library holds 3.0 as a floating-point number, so it is refused here although its value
    // is whole.
    if (!value.is_number_integer()) refuse_replay(at, "not a whole number");
    // Non-negative integers are parsed as uint64_t, and 18446744073709551615 read as int64_t would
    // become -1, which the clock's offset allows. Comparing unsigned first refuses it. The cast of
    // `high` needs it to be non-negative, as it is for every caller here.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(high))
        refuse_replay(at, value.dump() + " is more than " + std::to_string(high));
    const int64_t number = value.get<int64_t>();
    if (number < low || number > high)
        refuse_replay(at, value.dump() + " is not a whole number from " + std::to_string(low) +
                              " to " + std::to_string(high));
    return number;
}

// The range is checked on the double. The bounds in use (-1, 0 and 1) are exact floats, so
// rounding to float cannot step outside them.
float input_between(const Json& car, const char* name, const std::string& where, float low,
                    float high) {
    return static_cast<float>(number_between(car, name, where, low, high));
}

// Runs before any other field is read, so that some unrelated JSON is told it is no replay file,
// and another version is named as such, instead of both failing on whichever field differs first.
void check_format(const Json& doc) {
    if (!doc.is_object()) refuse_replay("the document", "not a JSON object");
    const Json& format = replay_member(doc, "format", "");
    if (!format.is_string() || format.get<std::string>() != ReplayFile::kFormat)
        refuse_replay("format",
                      "not \"" + std::string(ReplayFile::kFormat) + "\": not a replay file");
    const Json& version = replay_member(doc, "version", "");
    if (!version.is_number_integer() || version.get<int64_t>() != ReplayFile::kVersion)
        refuse_replay("version", version.dump() + " is not a version this game plays (it plays " +
                                     std::to_string(ReplayFile::kVersion) + ")");
}

// The JSON type alone decides what a key holds: 5 becomes an int32 and "5" a text. A number
// outside int32, such as 2147483648, is refused rather than wrapped, and so are fractions,
// booleans and null.
engine::PrefsData read_store(const Json& doc) {
    const Json& save = replay_member(doc, "start_save", "");
    if (!save.is_object()) refuse_replay("start_save", "not an object");
    engine::PrefsData data;
    for (const auto& [key, value] : save.items()) {
        const std::string at = "start_save." + engine::PrefsFile::quoted_for_log(key);
        if (value.is_string())
            data[key] = value.get<std::string>();
        else if (value.is_number_integer())
            data[key] =
                static_cast<int32_t>(integer_between(value, at, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
        else
            refuse_replay(at, "neither a whole number nor a text");
    }
    return data;
}

ReplayClock::Start read_clock(const Json& doc) {
    const Json& clock = replay_member(doc, "clock", "");
    if (!clock.is_object()) refuse_replay("clock", "not an object");
    ReplayClock::Start start;
    start.unix_seconds = integer_between(replay_member(clock, "start", "clock"), "clock.start", 0,
                                         ReplayClock::kLatestStart);
    // Seconds, with both ends allowed: -64800 passes and -64801 is refused.
    start.utc_offset =
        integer_between(replay_member(clock, "utc_offset", "clock"), "clock.utc_offset",
                        -ReplayClock::kWidestOffset, ReplayClock::kWidestOffset);
    return start;
}

// read_frame handles null before calling this, so anything but an object is an error here. All
// five inputs are required; none falls back to its default.
ReplayFile::CarInputs read_car(const Json& car, const std::string& where) {
    if (!car.is_object()) refuse_replay(where, "neither an object nor null");
    ReplayFile::CarInputs in;
    in.throttle = input_between(car, "throttle", where, -1, 1);
    in.brake = input_between(car, "brake", where, 0, 1);
    in.steer = input_between(car, "steer", where, -1, 1);
    const Json& handbrake = replay_member(car, "handbrake", where);
    if (!handbrake.is_boolean()) refuse_replay(where + ".handbrake", "not true or false");
    in.handbrake = handbrake.get<bool>();
    in.indicator = static_cast<int32_t>(
        integer_between(replay_member(car, "indicator", where), where + ".indicator", 0, 3));
    return in;
}

ReplayFile::Frame read_frame(const Json& frame, const std::string& where) {
    if (!frame.is_object()) refuse_replay(where, "not an object");
    ReplayFile::Frame out;
    const Json& car = replay_member(frame, "car", where);
    if (!car.is_null()) out.car = read_car(car, where + ".car");
    // Unlike "car", which must be there even if null, "clicks" may be left out, and that means the
    // same as an empty list. Only the type of a path is checked here; whether it leads to a button
    // shows when the replay presses it.
    if (const auto it = frame.find("clicks"); it != frame.end()) {
        if (!it->is_array()) refuse_replay(where + ".clicks", "not a list");
        for (const Json& path : *it) {
            if (!path.is_string())
                refuse_replay(where + ".clicks", "holds something other than a text");
            out.clicks.push_back(path.get<std::string>());
        }
    }
    return out;
}

std::vector<ReplayFile::Frame> read_frames(const Json& doc) {
    const Json& count = replay_member(doc, "frame_count", "");
    // The lower bound of 0 keeps a negative count from becoming a huge size_t in the cast.
    const auto expected = static_cast<size_t>(
        integer_between(count, "frame_count", 0, std::numeric_limits<int64_t>::max()));
    const Json& frames = replay_member(doc, "frames", "");
    if (!frames.is_array()) refuse_replay("frames", "not a list");
    // The count is a second witness to the list's length: a file that says 3300 but holds 3299
    // frames is refused instead of being played short. Memory is then reserved by the list's real
    // size.
    if (frames.size() != expected)
        refuse_replay("frame_count", count.dump() + " does not match the " +
                                         std::to_string(frames.size()) + " frames of the file");
    std::vector<ReplayFile::Frame> out;
    out.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        out.push_back(read_frame(frames[i], "frames[" + std::to_string(i) + "]"));
    return out;
}

// Each inner pair starts with a string, which makes the library build an object here and not a
// list of lists.
Json car_json(const ReplayFile::CarInputs& in) {
    return {{"throttle", in.throttle},
            {"brake", in.brake},
            {"steer", in.steer},
            {"handbrake", in.handbrake},
            {"indicator", in.indicator}};
}

Json store_json(const engine::PrefsData& data) {
    // Starts as an object because a default Json is null: an empty store would be written as null,
    // which read_store refuses.
    Json save = Json::object();
    for (const auto& entry : data)
        std::visit([&save, &entry](const auto& v) { save[entry.first] = v; }, entry.second);
    return save;
}

}  // namespace

Json ReplayFile::to_json() const {
    Json out = Json::array();
    for (const Frame& frame : frames) {
        Json entry = {{"car", frame.car ? car_json(*frame.car) : Json(nullptr)}};
        // Left out when empty, to keep the many frames short; read_frame takes the absence as no
        // clicks.
        if (!frame.clicks.empty()) entry["clicks"] = frame.clicks;
        out.push_back(std::move(entry));
    }
    // An empty scene has to become null, since from_json refuses "". It also takes a level only
    // beside a scene, so whoever fills in a ReplayFile sets `level` only together with `scene`.
    return {{"format", std::string(kFormat)},
            {"version", kVersion},
            {"seed", seed},
            {"frame_step", frame_step},
            {"scene", scene.empty() ? Json(nullptr) : Json(scene)},
            {"level", level ? Json(*level) : Json(nullptr)},
            {"start_save", store_json(start_save)},
            {"clock", {{"start", clock.unix_seconds}, {"utc_offset", clock.utc_offset}}},
            {"frame_count", frames.size()},
            {"frames", std::move(out)}};
}

// Stops at the first problem, so *why names one field. Only BadReplay is caught; any other
// exception passes through to the caller.
std::optional<ReplayFile> ReplayFile::from_json(const Json& doc, std::string* why) {
    try {
        check_format(doc);
        ReplayFile file;
        const Json& seed = replay_member(doc, "seed", "");
        // Seeds use the full uint64_t range, which integer_between cannot cover as its bounds are
        // int64_t.
        if (!seed.is_number_unsigned())
            refuse_replay("seed", "not a whole number from 0 to 2^64 - 1");
        file.seed = seed.get<uint64_t>();
        file.frame_step =
            number_between(doc, "frame_step", "", kShortestFrameStep, kLongestFrameStep);
        const Json& scene = replay_member(doc, "scene", "");
        if (scene.is_string())
            file.scene = scene.get<std::string>();
        else if (!scene.is_null())
            refuse_replay("scene", "neither a text nor null");
        // An empty `scene` in the result stands for null, so a written "" would otherwise quietly
        // boot the first scene.
        if (file.scene.empty() && scene.is_string()) refuse_replay("scene", "empty");
        const Json& level = replay_member(doc, "level", "");
        if (!level.is_null()) {
            if (file.scene.empty()) refuse_replay("level", "given without a scene");
            file.level = static_cast<int>(integer_between(level, "level", 0, kLastLevel));
        }
        file.start_save = read_store(doc);
        file.clock = read_clock(doc);
        file.frames = read_frames(doc);
        return file;
    } catch (const BadReplay& e) {
        if (why) *why = e.what();
        return std::nullopt;
    }
}

bool ReplayFile::write(const std::filesystem::path& path, std::string* why) const {
    // Texts of the store and object paths are UTF-8 already; a stray byte is
    // replaced rather than thrown over.
    const std::string text = to_json().dump(1, ' ', false, Json::error_handler_t::replace) + '\n';
    // Measured on the finished text, closing newline included, and before the file is touched, so
    // an oversized recording leaves an earlier file alone. Exactly kMaxBytes still passes, as it
    // does in read.
    if (text.size() > kMaxBytes) {
        if (why)
            *why = "the " + std::to_string(frames.size()) + " frames take " +
                   std::to_string(text.size()) + " bytes, more than the " +
                   engine::BoundedFile::size_text(kMaxBytes) +
                   " a replay may take: record a shorter run";
        return false;
    }
    return engine::SafeFile::replace(path, text, why);
}

std::optional<ReplayFile> ReplayFile::read(const std::filesystem::path& path, std::string* why) {
    const engine::BoundedFile::Read bytes = engine::BoundedFile::read(path, kMaxBytes);
    if (!bytes) {
        if (why)
            *why = path.string() + " " + engine::BoundedFile::trouble(bytes, kMaxBytes, "a replay");
        return std::nullopt;
    }
    std::optional<ReplayFile> file = parse(bytes.bytes, why);
    // parse words its reason to follow a name, so run.json without a seed gives "run.json is
    // refused: seed: missing".
    if (!file && why) *why = path.string() + " " + *why;
    return file;
}

std::optional<ReplayFile> ReplayFile::parse(std::string_view bytes, std::string* why) {
    // The false turns parse exceptions off, and broken text comes back as a discarded value. An
    // exception from here would escape, as the catch in from_json covers only its own body.
    const Json doc = Json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) {
        if (why) *why = "is not a JSON document";
        return std::nullopt;
    }
    std::optional<ReplayFile> file = from_json(doc, why);
    if (!file && why) *why = "is refused: " + *why;
    return file;
}

}  // namespace cargame
