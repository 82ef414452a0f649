#pragma once
// Helpers shared by the preference store tests: a fresh folder per test and
// a look at the files the store leaves behind.

#include "engine/core/prefs_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace prefs_test {

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cargame-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path main() const { return path_ / "prefs.json"; }
    std::filesystem::path backup() const { return path_ / "prefs.json.bak"; }
    std::filesystem::path bad() const { return path_ / "prefs.json.bad"; }
    std::filesystem::path backup_bad() const { return path_ / "prefs.json.bak.bad"; }
    std::filesystem::path temp() const { return path_ / "prefs.json.tmp"; }
    std::filesystem::path backup_temp() const { return path_ / "prefs.json.bak.tmp"; }

  private:
    std::filesystem::path path_;
};

// The n-th earlier file kept aside: prefs.json.bad, prefs.json.bad.1, ...
inline std::filesystem::path kept(const std::filesystem::path& newest, int n) {
    if (n == 0) return newest;
    std::filesystem::path out = newest;
    out += "." + std::to_string(n);
    return out;
}

inline std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::optional<engine::PrefsData> decode_file(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = read_file(path);
    if (!bytes) return std::nullopt;
    return engine::PrefsFile::decode(*bytes, nullptr);
}

// Polls with a generous limit: these tests wait for the flusher, they never
// time it.
inline bool wait_for(const std::function<bool()>& done,
                     std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < give_up) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

inline bool file_holds(const std::filesystem::path& path, const std::string& key, int32_t value) {
    const std::optional<engine::PrefsData> data = decode_file(path);
    if (!data) return false;
    const auto it = data->find(key);
    return it != data->end() && it->second == engine::PrefsValue(value);
}

// A document written by hand with the documented checksum (FNV-1a 64 over the
// compact dump of the data object) and a layout of its own, for files that
// are well-formed but bad in some other way.
inline std::string document(const nlohmann::json& data, const nlohmann::json& version = 1,
                            const std::string& format = "cargame-prefs") {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : data.dump()) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return nlohmann::json{
        {"format", format}, {"version", version}, {"checksum", hex}, {"data", data}}
        .dump(4);
}

}  // namespace prefs_test
