#include "engine/core/prefs_file.h"

#include "engine/core/bounded_file.h"
#include "engine/core/fnv1a.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/core/utf8.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

// The folder's files are listed in the header, the write sequence above
// write_steps. Index: decoding helpers, file helpers (bounded reads, synced
// writes, keeping bad files aside), encode/decode, load, write.

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr auto kReplace = json::error_handler_t::replace;

// ---- decoding helpers -----------------------------------------------------

// Over the compact dump, so the checksum does not depend on how the file is
// indented; json objects keep their keys sorted, so the dump is canonical.
std::string checksum_of(const json& data) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, Fnv1a::of(data.dump(-1, ' ', false, kReplace)));
    return hex;
}

std::optional<int32_t> as_int32(const json& value) {
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
        return static_cast<int32_t>(u);
    }
    if (value.is_number_integer()) {
        const int64_t i = value.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

constexpr size_t kMaxShown = 60;

std::string shortened(std::string text) {
    if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
    return text;
}

// Returns the value, or what is wrong with it.
std::variant<PrefsValue, std::string> to_value(const json& value) {
    if (value.is_string()) return PrefsValue(value.get<std::string>());
    if (value.is_number_integer()) {
        if (auto i = as_int32(value)) return PrefsValue(*i);
        return std::string("out of the 32-bit integer range");
    }
    return std::string("neither a 32-bit integer nor a text");
}

// Walks the value without recursing, however deep the file nests it.
bool nests_deeper_than(const json& value, int limit) {
    std::vector<std::pair<const json*, int>> todo{{&value, 1}};
    while (!todo.empty()) {
        const auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured()) continue;
        if (depth > limit) return true;
        for (const json& child : *v) todo.emplace_back(&child, depth + 1);
    }
    return false;
}

// ---- file helpers -----------------------------------------------------------

std::string errno_text(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// Either the decoded data, or *trouble worded to follow the file's name.
std::optional<PrefsData> decode_read(const BoundedFile::Read& read, std::string* trouble,
                                     std::vector<PrefsFile::DroppedKey>* dropped = nullptr) {
    switch (read.state) {
        case BoundedFile::State::Ok:
            break;
        case BoundedFile::State::TooLarge:
            *trouble = "is " + PrefsFile::too_large();
            return std::nullopt;
        default:
            *trouble = BoundedFile::trouble(read, PrefsFile::kMaxBytes, "a save");
            return std::nullopt;
    }
    std::optional<PrefsData> data = PrefsFile::decode(read.bytes, trouble, dropped);
    if (!data) *trouble = "is " + *trouble;
    return data;
}

bool fail_with(std::string* why, const std::string& what, const fs::path& path, int err) {
    *why = what + " " + path.string() + " (" + errno_text(err) + ")";
    return false;
}

fs::path with_suffix(const fs::path& path, const std::string& suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// Number 0 is the newest kept file itself (prefs.json.bad), n > 0 the earlier ones.
fs::path kept_path(const fs::path& newest, int n) {
    return n == 0 ? newest : with_suffix(newest, "." + std::to_string(n));
}

// Moves a bad file to `newest` after moving the files kept there earlier one
// number up; the oldest beyond the bound is removed. An earlier file is never
// replaced: when it cannot move up, the bad file stays where it is. Returns
// the words that follow the file's name in the log line.
std::string keep_aside(const fs::path& path, const fs::path& newest) {
    std::string removed;
    const fs::path oldest = kept_path(newest, PrefsFile::kKeptBadFiles - 1);
    if (::unlink(oldest.c_str()) == 0) removed = " (removed the oldest, " + oldest.string() + ")";
    for (int n = PrefsFile::kKeptBadFiles - 1; n > 0; --n) {
        const fs::path earlier = kept_path(newest, n - 1);
        if (::rename(earlier.c_str(), kept_path(newest, n).c_str()) != 0 && errno != ENOENT)
            return "; could not move it aside (cannot rename " + earlier.string() + ": " +
                   errno_text(errno) + ")";
    }
    if (::rename(path.c_str(), newest.c_str()) != 0)
        return "; could not move it aside (" + errno_text(errno) + ")";
    return "; kept it as " + newest.string() + removed;
}

// A file used without the keys it had to drop is kept aside as it was, and
// each dropped key is one line, so the player's other keys stay and a
// maintainer finds every value that went.
void report_dropped(const fs::path& path, const fs::path& newest,
                    const std::vector<PrefsFile::DroppedKey>& dropped) {
    if (dropped.empty()) return;
    const std::string aside = keep_aside(path, newest);
    for (const PrefsFile::DroppedKey& d : dropped)
        Log::error("prefs: " + path.string() + " holds key " + PrefsFile::quoted_for_log(d.key) +
                   " with the value " + d.value + ", " + d.problem +
                   "; dropped that key and kept the others" + aside);
}

}  // namespace

// ---- encode / decode --------------------------------------------------------

bool PrefsFile::is_valid_utf8(const std::string& text) {
    return Utf8::is_valid(text);
}

std::string PrefsFile::quoted_for_log(const std::string& text) {
    return shortened(json(text).dump(-1, ' ', true, kReplace));
}

std::string PrefsFile::too_large() {
    return "too large (over " + std::to_string(kMaxBytes) + " bytes, where a save takes a few KB)";
}

std::string PrefsFile::encode(const PrefsData& prefs) {
    json data = json::object();
    for (const auto& entry : prefs) {
        std::visit([&data, &entry](const auto& v) { data[entry.first] = v; }, entry.second);
    }
    json doc = json::object();
    doc["format"] = std::string(kFormat);
    doc["version"] = kVersion;
    doc["checksum"] = checksum_of(data);
    doc["data"] = std::move(data);
    return doc.dump(2, ' ', false, kReplace) + "\n";
}

std::optional<PrefsData> PrefsFile::decode(std::string_view bytes, std::string* why,
                                           std::vector<DroppedKey>* dropped) {
    auto fail = [why, dropped](std::string text) -> std::optional<PrefsData> {
        if (why) *why = std::move(text);
        if (dropped) dropped->clear();
        return std::nullopt;
    };
    try {
        if (bytes.empty()) return fail("empty");
        // Checked before parsing: the parser's memory grows with the nesting.
        if (bytes.size() > kMaxBytes) return fail(too_large());
        json doc;
        try {
            doc = json::parse(bytes.begin(), bytes.end());
        } catch (const json::parse_error& e) {
            if (e.byte > bytes.size()) return fail("corrupted (cut short)");
            return fail("corrupted (not valid JSON at byte " + std::to_string(e.byte) + ")");
        }
        if (!doc.is_object()) return fail("not a preference file (not a JSON object)");

        const auto format = doc.find("format");
        if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormat)
            return fail("not a preference file (format tag is not \"cargame-prefs\")");

        const auto version = doc.find("version");
        if (version == doc.end() || !version->is_number_integer())
            return fail("not a preference file (no format version)");
        const std::optional<int32_t> v = as_int32(*version);
        if (!v || *v > kVersion)
            return fail("from a newer version of the game (format version " + version->dump() +
                        ")");
        if (*v < kVersion)
            return fail("not a preference file (unknown format version " + version->dump() + ")");

        const auto checksum = doc.find("checksum");
        if (checksum == doc.end() || !checksum->is_string())
            return fail("not a preference file (no checksum)");
        const auto data = doc.find("data");
        if (data == doc.end() || !data->is_object())
            return fail("not a preference file (no data object)");

        for (const auto& [key, value] : data->items())
            if (nests_deeper_than(value, kMaxNesting))
                return fail("not a preference file (value of key " + quoted_for_log(key) +
                            " nests deeper than " + std::to_string(kMaxNesting) + " levels)");
        // A torn or damaged file is refused whole; only a whole one gives up
        // single keys.
        if (checksum_of(*data) != checksum->get<std::string>())
            return fail("corrupted (checksum mismatch)");

        PrefsData out;
        for (const auto& [key, value] : data->items()) {
            auto converted = to_value(value);
            if (auto* problem = std::get_if<std::string>(&converted)) {
                if (dropped)
                    dropped->push_back({key, shortened(value.dump(-1, ' ', false, kReplace)),
                                        std::move(*problem)});
                continue;
            }
            out.emplace(key, std::get<PrefsValue>(std::move(converted)));
        }
        return out;
    } catch (const std::exception& e) {
        return fail(std::string("unreadable (") + e.what() + ")");
    }
}

// ---- load ---------------------------------------------------------------------

PrefsFile::PrefsFile(fs::path dir)
    : dir_(std::move(dir)),
      main_(dir_ / "prefs.json"),
      backup_(with_suffix(main_, ".bak")),
      bad_(with_suffix(main_, ".bad")),
      backup_bad_(with_suffix(backup_, ".bad")),
      temp_(with_suffix(main_, ".tmp")),
      backup_temp_(with_suffix(backup_, ".tmp")) {}

PrefsFile::Loaded PrefsFile::load() {
    remove_leftover_temporaries();
    Loaded out;
    const BoundedFile::Read main = BoundedFile::read(main_, kMaxBytes);
    std::string main_trouble;
    std::vector<DroppedKey> dropped;
    if (std::optional<PrefsData> data = decode_read(main, &main_trouble, &dropped)) {
        out.data = std::move(*data);
        if (dropped.empty()) {
            main_bytes_ = main.bytes;
        } else {
            // Written again without the dropped keys; the file as it was is
            // kept aside and never becomes the backup.
            out.needs_rewrite = true;
            report_dropped(main_, bad_, dropped);
        }
        check_backup_beside_good_main();
        return out;
    }
    const BoundedFile::Read backup = BoundedFile::read(backup_, kMaxBytes);
    if (main.state == BoundedFile::State::Missing && backup.state == BoundedFile::State::Missing)
        return out;  // first run

    out.needs_rewrite = true;
    std::string text = "prefs: " + main_.string() + " " + main_trouble;
    if (main.state != BoundedFile::State::Missing) text += keep_aside(main_, bad_);

    std::string backup_trouble;
    if (std::optional<PrefsData> data = decode_read(backup, &backup_trouble, &dropped)) {
        out.data = std::move(*data);
        Log::error(text + "; restored from " + backup_.string());
        report_dropped(backup_, backup_bad_, dropped);
        return out;
    }
    text += "; backup " + backup_.string() + " " + backup_trouble;
    if (backup.state != BoundedFile::State::Missing) text += keep_aside(backup_, backup_bad_);
    Log::error(text + "; starting with empty preferences");
    return out;
}

// A kill during a save leaves whole temporaries or partial ones; either way
// the save they belonged to never finished, and its caller never heard it had.
void PrefsFile::remove_leftover_temporaries() {
    for (const fs::path* temp : {&temp_, &backup_temp_}) {
        if (::unlink(temp->c_str()) != 0 && errno != ENOENT)
            Log::warning("prefs: cannot remove " + temp->string() + ", left by an earlier save (" +
                         errno_text(errno) + ")");
    }
}

// The store itself is fine, so this is a warning. A backup that is the very
// file of the main one (a link made by earlier versions of the game) is made
// a copy of its own, unless the main one had keys dropped: then it is written
// again anyway and its old bytes are no backup.
void PrefsFile::check_backup_beside_good_main() {
    const BoundedFile::Read backup = BoundedFile::read(backup_, kMaxBytes);
    if (backup.state == BoundedFile::State::Missing) return;
    std::string trouble;
    if (!decode_read(backup, &trouble)) {
        Log::warning("prefs: backup " + backup_.string() + " " + trouble +
                     keep_aside(backup_, backup_bad_));
        return;
    }
    std::error_code ec;
    if (!main_bytes_ || !fs::equivalent(main_, backup_, ec)) return;
    std::string why;
    if (!replace_backup(*main_bytes_, &why))
        Log::warning("prefs: backup " + backup_.string() + " is a link of " + main_.string() +
                     " and cannot be made a copy: " + why);
}

// ---- write --------------------------------------------------------------------

bool PrefsFile::write(const PrefsData& data) {
    std::string why;
    bool ok = false;
    try {
        ok = write_steps(encode(data), &why);
    } catch (const std::exception& e) {
        why = std::string("cannot encode (") + e.what() + ")";
    }
    if (ok) {
        if (failing_) Log::info("prefs: saved " + main_.string() + " again");
        failing_ = false;
        return true;
    }
    // The flusher retries every second; one line per run of failures is enough.
    if (!failing_)
        Log::error("prefs: cannot save " + main_.string() + ": " + why +
                   "; the changes are kept in memory and saving is retried");
    failing_ = true;
    return false;
}

// 1. the new document goes to prefs.json.tmp and is synced;
// 2. the previous good main file's bytes go to prefs.json.bak.tmp, are synced,
//    and that file is renamed over prefs.json.bak;
// 3. prefs.json.tmp is renamed over prefs.json;
// 4. the folder is synced.
// A kill anywhere leaves prefs.json whole (old or new) and prefs.json.bak
// whole (the previous good file or the one before), each a file of its own,
// plus at most stale temporaries that the next start removes.
bool PrefsFile::write_steps(const std::string& bytes, std::string* why) {
    // The loader would refuse it: better no new file than an unloadable one.
    if (bytes.size() > kMaxBytes) {
        *why = "the preferences take " + std::to_string(bytes.size()) + " bytes, more than the " +
               std::to_string(kMaxBytes) + " a save may hold";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        *why = "cannot create the save folder " + dir_.string() + " (" + ec.message() + ")";
        return false;
    }
    if (!SafeFile::write_new(temp_, bytes, why)) return false;
    if (main_bytes_ && !replace_backup(*main_bytes_, why)) return false;
    if (::rename(temp_.c_str(), main_.c_str()) != 0)
        return fail_with(why, "cannot replace", main_, errno);
    main_bytes_ = bytes;
    return SafeFile::sync_folder(dir_, why);
}

bool PrefsFile::replace_backup(std::string_view bytes, std::string* why) {
    if (!SafeFile::write_new(backup_temp_, bytes, why)) return false;
    if (::rename(backup_temp_.c_str(), backup_.c_str()) != 0)
        return fail_with(why, "cannot replace", backup_, errno);
    return true;
}

}  // namespace engine
