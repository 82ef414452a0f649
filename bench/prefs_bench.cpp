// Cost of a preference flush with a store the size of a well-played game
// (200 keys: car colours, ownership, plate texts), written to a fresh folder
// on the real disk. A save is an fsync'd temporary file, an fsync'd copy of
// the previous file as the backup, two renames and a folder fsync, so the
// figures are mostly the disk's.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/core/prefs_file.h"

namespace {

constexpr int kKeys = 200;

class BenchDir {
  public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cargame-prefs-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::vector<std::string> key_names() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
        keys.push_back((i % 4 == 3 ? "SelectedAlphabets" : "Windows_color") + std::to_string(i));
    return keys;
}

// Every fourth key is a plate text, the others are ints; value changes with n
// so each pass really has something to write.
void set_all(engine::Prefs& prefs, const std::vector<std::string>& keys, int32_t n) {
    for (int i = 0; i < kKeys; ++i) {
        if (i % 4 == 3)
            prefs.set_string(keys[i], std::string(8, static_cast<char>('A' + (n + i) % 26)));
        else
            prefs.set_int(keys[i], n + i);
    }
}

void BM_PrefsSave200Keys(benchmark::State& state) {
    BenchDir dir;
    engine::Prefs prefs(dir.path());
    const std::vector<std::string> keys = key_names();
    int32_t n = 0;
    for (auto _ : state) {
        set_all(prefs, keys, ++n);
        prefs.save();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSave200Keys)->Unit(benchmark::kMicrosecond);

void BM_PrefsSaveOneChangedKey(benchmark::State& state) {
    BenchDir dir;
    engine::Prefs prefs(dir.path());
    const std::vector<std::string> keys = key_names();
    set_all(prefs, keys, 0);
    prefs.save();
    int32_t coins = 2000;
    for (auto _ : state) {
        prefs.set_int("UserMoney", ++coins);
        prefs.save();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSaveOneChangedKey)->Unit(benchmark::kMicrosecond);

engine::PrefsData store_of_200_keys() {
    engine::PrefsData data;
    const std::vector<std::string> keys = key_names();
    for (int i = 0; i < kKeys; ++i) {
        if (i % 4 == 3)
            data[keys[i]] = std::string(8, 'Q');
        else
            data[keys[i]] = i * 37;
    }
    return data;
}

// The CPU part of a save, without the disk.
void BM_PrefsEncode200Keys(benchmark::State& state) {
    const engine::PrefsData data = store_of_200_keys();
    for (auto _ : state) benchmark::DoNotOptimize(engine::PrefsFile::encode(data));
}
BENCHMARK(BM_PrefsEncode200Keys)->Unit(benchmark::kMicrosecond);

// The start-up load of the same store.
void BM_PrefsDecode200Keys(benchmark::State& state) {
    const std::string bytes = engine::PrefsFile::encode(store_of_200_keys());
    for (auto _ : state) benchmark::DoNotOptimize(engine::PrefsFile::decode(bytes, nullptr));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PrefsDecode200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
