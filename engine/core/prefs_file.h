#pragma once
// The preference file on disk and the safe write sequence. Prefs owns one and
// serialises every call to it. The save folder holds:
//   prefs.json          the store;
//   prefs.json.bak      the previous good prefs.json, always a file of its own
//                       (a synced copy, never a link), so damage to the store
//                       never reaches its backup;
//   prefs.json.bad      the newest bad prefs.json found at start, kept aside
//                       for the player or a maintainer; the earlier ones move
//                       up to prefs.json.bad.1 ... .bad.4 and the oldest beyond
//                       those is removed, so bad starts never fill the disk;
//   prefs.json.bak.bad  the same for a bad backup (.bak.bad.1 ... .bak.bad.4);
//   prefs.json.tmp, prefs.json.bak.tmp   the temporaries of a save; a killed
//                       save may leave them, and opening the folder removes them.
//
// The document (keys in sorted order, as the JSON library writes them):
//   { "checksum": "<FNV-1a 64 of the compact dump of data, 16 hex digits>",
//     "data": { "<key>": <int32> | "<text>", ... },
//     "format": "cargame-prefs", "version": 1 }
// A file over kMaxBytes is refused before it is parsed, and never written.
// A whole file (checksum right) with a value the store cannot hold (a number
// beyond 32 bits, a fraction, true/false, null, a list or a record) loads
// without that key: the file is kept aside as a bad one, one error line names
// each dropped key, and the next flush writes the keys that were kept.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using PrefsValue = std::variant<int32_t, std::string>;
using PrefsData = std::map<std::string, PrefsValue>;

class PrefsFile {
  public:
    static constexpr std::string_view kFormat = "cargame-prefs";
    static constexpr int kVersion = 1;
    // The real store takes a few KB (200 keys of cars, colours, plates and
    // rewards: 7 KB); a megabyte leaves it more than a hundred times that,
    // while the worst file under the bound (nested brackets) still parses in
    // a fraction of a second and under 100 MB, where 50 MB of them took 2 GB.
    static constexpr size_t kMaxBytes = size_t{1} << 20;
    // Bad files kept aside per kind: prefs.json.bad and .bad.1 to .bad.4.
    static constexpr int kKeptBadFiles = 5;

    // Values nested deeper than this make the file foreign: the game writes
    // no nested values, and the checksum's serializer recurses per level.
    static constexpr int kMaxNesting = 64;

    struct Loaded {
        PrefsData data;
        // The main file was missing, bad or had keys dropped: write it again
        // at the next flush.
        bool needs_rewrite = false;
    };

    // A key of a whole file whose value the store cannot hold.
    struct DroppedKey {
        std::string key;
        std::string value;    // as the file has it, shortened for the log
        std::string problem;  // "out of the 32-bit integer range", ...
    };

    explicit PrefsFile(std::filesystem::path dir);

    // Removes the temporaries a killed save left, then reads the main file,
    // else the backup, else nothing. Bad files are kept aside, never
    // overwritten. Trouble with the main file is one error line; a bad backup
    // beside a good main file is one warning line; each key dropped from the
    // file that is used is one error line.
    Loaded load();

    // Replaces the main file without ever leaving it torn, after copying the
    // previous good one to the backup. Returns false (and logs the first
    // failure of a run of failures) when the data is not safe on disk.
    bool write(const PrefsData& data);

    const std::filesystem::path& main_path() const { return main_; }

    // The file holds UTF-8 only; keys and texts are checked before they are
    // stored, and one that is not is refused (Utf8::is_valid).
    static bool is_valid_utf8(const std::string& text);
    // Quoted, escaped and shortened, so a key from outside cannot break a log line.
    static std::string quoted_for_log(const std::string& text);

    static std::string encode(const PrefsData& data);
    // Worded to follow "the file is ...".
    static std::string too_large();
    // Never throws. On failure, *why (if given) says what is wrong, worded to
    // follow "the file is ...". A whole file yields every key the store can
    // hold; the others are left out and, if `dropped` is given, listed there.
    static std::optional<PrefsData> decode(std::string_view bytes, std::string* why,
                                           std::vector<DroppedKey>* dropped = nullptr);

  private:
    void remove_leftover_temporaries();
    void check_backup_beside_good_main();
    bool write_steps(const std::string& bytes, std::string* why);
    bool replace_backup(std::string_view bytes, std::string* why);

    std::filesystem::path dir_;
    std::filesystem::path main_;
    std::filesystem::path backup_;
    std::filesystem::path bad_;
    std::filesystem::path backup_bad_;
    std::filesystem::path temp_;
    std::filesystem::path backup_temp_;
    // The bytes of the main file while it is known good: the next backup.
    std::optional<std::string> main_bytes_;
    bool failing_ = false;
};

}  // namespace engine
