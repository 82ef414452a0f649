#pragma once
// The preference file on disk: prefs.json in the save folder, its backup and
// the safe write sequence. Prefs owns one and serialises every call to it.
//
// The document (keys in sorted order, as the JSON library writes them):
//   { "checksum": "<FNV-1a 64 of the compact dump of data, 16 hex digits>",
//     "data": { "<key>": <int32> | "<text>", ... },
//     "format": "cargame-prefs", "version": 1 }

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefsValue = std::variant<int32_t, std::string>;
using PrefsData = std::map<std::string, PrefsValue>;

class PrefsFile {
  public:
    static constexpr std::string_view kFormat = "cargame-prefs";
    static constexpr int kVersion = 1;

    struct Loaded {
        PrefsData data;
        // The main file was missing or bad: write it again at the next flush.
        bool needs_rewrite = false;
    };

    explicit PrefsFile(std::filesystem::path dir);

    // Reads the main file, else the backup, else nothing. A bad main file is
    // moved aside to prefs.json.bad; any trouble is logged as one error line.
    Loaded load();

    // Replaces the main file without ever leaving it torn. Returns false (and
    // logs the first failure of a run of failures) when the data is not safe
    // on disk.
    bool write(const PrefsData& data);

    const std::filesystem::path& main_path() const { return main_; }
    const std::filesystem::path& backup_path() const { return backup_; }
    const std::filesystem::path& bad_path() const { return bad_; }

    // The file holds UTF-8 only; keys and texts are checked before they are stored.
    static bool is_valid_utf8(const std::string& text);
    // Quoted, escaped and shortened, so a key from outside cannot break a log line.
    static std::string quoted_for_log(const std::string& text);

    static std::string encode(const PrefsData& data);
    // Never throws. On failure, *why (if given) says what is wrong, worded to
    // follow "the file is ...".
    static std::optional<PrefsData> decode(std::string_view bytes, std::string* why);

  private:
    bool write_steps(const std::string& bytes, std::string* why);
    bool rotate_backup(std::string* why);

    std::filesystem::path dir_;
    std::filesystem::path main_;
    std::filesystem::path backup_;
    std::filesystem::path bad_;
    std::filesystem::path temp_;
    std::filesystem::path backup_temp_;
    // Only a main file known to be good may become the backup.
    bool main_good_ = false;
    bool failing_ = false;
};

}  // namespace engine
