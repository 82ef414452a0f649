#include "engine/core/prefs_file.h"

#include "engine/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

// Index: decoding helpers, file helpers, encode/decode, load, write.

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr auto kReplace = json::error_handler_t::replace;

// ---- decoding helpers -----------------------------------------------------

uint64_t fnv1a64(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Over the compact dump, so the checksum does not depend on how the file is
// indented; json objects keep their keys sorted, so the dump is canonical.
std::string checksum_of(const json& data) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, fnv1a64(data.dump(-1, ' ', false, kReplace)));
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

// Returns the reason the value is unusable, or the value.
std::variant<PrefsValue, std::string> to_value(const std::string& key, const json& value) {
    if (value.is_string()) return PrefsValue(value.get<std::string>());
    if (value.is_number_integer()) {
        if (auto i = as_int32(value)) return PrefsValue(*i);
        return "not a preference file (value of key " + PrefsFile::quoted_for_log(key) +
               " is out of the 32-bit integer range)";
    }
    return "not a preference file (value of key " + PrefsFile::quoted_for_log(key) +
           " is neither a 32-bit integer nor a text)";
}

// ---- file helpers -----------------------------------------------------------

std::string errno_text(int err) {
    return std::error_code(err, std::generic_category()).message();
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

struct ReadResult {
    enum class State { Ok, Missing, Failed };
    State state = State::Ok;
    std::string bytes;
    std::string error;
};

ReadResult read_file(const fs::path& path) {
    ReadResult out;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        out.state = errno == ENOENT ? ReadResult::State::Missing : ReadResult::State::Failed;
        out.error = errno_text(errno);
        return out;
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) return out;
        if (n > 0) {
            out.bytes.append(buffer, static_cast<size_t>(n));
        } else if (errno != EINTR) {
            out.state = ReadResult::State::Failed;
            out.error = errno_text(errno);
            return out;
        }
    }
}

bool fail_with(std::string* why, const std::string& what, const fs::path& path, int err) {
    *why = what + " " + path.string() + " (" + errno_text(err) + ")";
    return false;
}

// The bytes are on the disk when this returns true.
bool write_synced(const fs::path& path, std::string_view bytes, std::string* why) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return fail_with(why, "cannot create", path, errno);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd.get(), bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail_with(why, "cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    if (::fsync(fd.get()) != 0) return fail_with(why, "cannot sync", path, errno);
    if (::close(fd.release()) != 0) return fail_with(why, "cannot close", path, errno);
    return true;
}

// Makes the renames in the folder durable. Some filesystems cannot sync a
// folder at all (EINVAL); there the renames are as safe as they will get.
bool sync_dir(const fs::path& dir, std::string* why) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return fail_with(why, "cannot open", dir, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return fail_with(why, "cannot sync", dir, errno);
    return true;
}

fs::path with_suffix(const fs::path& path, const char* suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

}  // namespace

// ---- encode / decode --------------------------------------------------------

bool PrefsFile::is_valid_utf8(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

std::string PrefsFile::quoted_for_log(const std::string& text) {
    constexpr size_t kMaxShown = 60;
    std::string quoted = json(text).dump(-1, ' ', true, kReplace);
    if (quoted.size() > kMaxShown) quoted = quoted.substr(0, kMaxShown) + "...";
    return quoted;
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

std::optional<PrefsData> PrefsFile::decode(std::string_view bytes, std::string* why) {
    auto fail = [why](std::string text) -> std::optional<PrefsData> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    try {
        if (bytes.empty()) return fail("empty");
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

        // Types first: only a flat object of ints and texts is dumped for the
        // checksum, so no nesting depth from the file reaches the serializer.
        PrefsData out;
        for (const auto& [key, value] : data->items()) {
            auto converted = to_value(key, value);
            if (auto* reason = std::get_if<std::string>(&converted)) return fail(*reason);
            out.emplace(key, std::get<PrefsValue>(std::move(converted)));
        }
        if (checksum_of(*data) != checksum->get<std::string>())
            return fail("corrupted (checksum mismatch)");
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
      temp_(with_suffix(main_, ".tmp")),
      backup_temp_(with_suffix(main_, ".bak.tmp")) {}

PrefsFile::Loaded PrefsFile::load() {
    Loaded out;
    const ReadResult main = read_file(main_);
    std::string problem;
    if (main.state == ReadResult::State::Ok) {
        if (auto data = decode(main.bytes, &problem)) {
            main_good_ = true;
            out.data = std::move(*data);
            return out;
        }
    }
    const ReadResult backup = read_file(backup_);
    if (main.state == ReadResult::State::Missing && backup.state == ReadResult::State::Missing)
        return out;  // first run

    out.needs_rewrite = true;
    std::string text = "prefs: " + main_.string() + " ";
    if (main.state == ReadResult::State::Missing) {
        text += "is missing";
    } else {
        text += main.state == ReadResult::State::Ok ? "is " + problem
                                                    : "cannot be read (" + main.error + ")";
        // Kept aside, never destroyed: the player or a maintainer may still
        // recover something from it.
        if (::rename(main_.c_str(), bad_.c_str()) == 0)
            text += "; kept it as " + bad_.string();
        else
            text += "; could not move it aside (" + errno_text(errno) + ")";
    }

    std::string backup_problem;
    if (backup.state == ReadResult::State::Ok) {
        if (auto data = decode(backup.bytes, &backup_problem)) {
            out.data = std::move(*data);
            Log::error(text + "; restored from " + backup_.string());
            return out;
        }
        backup_problem = "is " + backup_problem;
    } else if (backup.state == ReadResult::State::Missing) {
        backup_problem = "is missing";
    } else {
        backup_problem = "cannot be read (" + backup.error + ")";
    }
    Log::error(text + "; backup " + backup_.string() + " " + backup_problem +
               "; starting with empty preferences");
    return out;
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
// 2. the current main file, if known good, is hard-linked (or copied) to
//    prefs.json.bak.tmp, then renamed over prefs.json.bak;
// 3. prefs.json.tmp is renamed over prefs.json;
// 4. the folder is synced.
// prefs.json is always a whole file, old or new; a kill leaves at most a stale
// .tmp that the next save overwrites.
bool PrefsFile::write_steps(const std::string& bytes, std::string* why) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        *why = "cannot create the save folder " + dir_.string() + " (" + ec.message() + ")";
        return false;
    }
    if (!write_synced(temp_, bytes, why)) return false;
    if (!rotate_backup(why)) return false;
    if (::rename(temp_.c_str(), main_.c_str()) != 0)
        return fail_with(why, "cannot replace", main_, errno);
    main_good_ = true;
    return sync_dir(dir_, why);
}

bool PrefsFile::rotate_backup(std::string* why) {
    if (!main_good_) return true;
    if (::unlink(backup_temp_.c_str()) != 0 && errno != ENOENT)
        return fail_with(why, "cannot remove", backup_temp_, errno);
    if (::link(main_.c_str(), backup_temp_.c_str()) != 0) {
        if (errno == ENOENT) {
            // Someone removed the main file while the game ran: nothing to keep.
            main_good_ = false;
            return true;
        }
        // Filesystems without hard links get a synced copy instead.
        const ReadResult current = read_file(main_);
        if (current.state != ReadResult::State::Ok) {
            *why = "cannot read " + main_.string() + " (" + current.error + ")";
            return false;
        }
        if (!write_synced(backup_temp_, current.bytes, why)) return false;
    }
    if (::rename(backup_temp_.c_str(), backup_.c_str()) != 0)
        return fail_with(why, "cannot replace", backup_, errno);
    return true;
}

}  // namespace engine
