#pragma once
// The game's persistent preference store: 32-bit ints and UTF-8 texts under
// case-sensitive keys, kept in prefs.json of the save folder. Nothing is ever
// deleted. A write is pending until the next flush: save(), on_background(),
// on_quit(), the destructor, or the store's own flusher thread at most one
// second after the first unflushed write. Any thread may call any method; bad
// files, bad texts and disk errors are logged, never thrown.

#include "engine/core/prefs_file.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class Prefs {
  public:
    static constexpr std::chrono::milliseconds kFlushDelay{1000};

    // In memory only: nothing is read or written.
    Prefs();
    // Creates the folder if needed, removes what a killed save left there and
    // loads its prefs.json (or the backup).
    explicit Prefs(std::filesystem::path save_dir);
    // Stops the flusher and flushes what is pending.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool has_key(const std::string& key) const;
    // A key holding a text reads as the default here, and the other way round.
    int32_t get_int(const std::string& key, int32_t def = 0) const;
    std::string get_string(const std::string& key, const std::string& def = "") const;
    // A set replaces the value and its type. A key or text that is not valid
    // UTF-8 is refused with an error: it could not be saved as written.
    void set_int(const std::string& key, int32_t value);
    void set_string(const std::string& key, std::string value);
    // Every key and value as they stand now, flushed or not.
    PrefsData contents() const;

    // Writes all pending changes; writes nothing when nothing is pending.
    void save();
    void on_background();
    // Flushes and stops the flusher thread; later writes wait for save() or
    // the destructor.
    void on_quit();

    // The store the game reaches from anywhere. set_current(nullptr) goes back
    // to a built-in in-memory store; a store being destroyed unsets itself.
    static Prefs& current();
    static void set_current(Prefs* prefs);

  private:
    void write_value(const std::string& key, PrefsValue value);
    void mark_dirty_locked();
    std::optional<PrefsData> take_pending();
    void flush();
    void flusher_loop();
    void stop_flusher();

    std::optional<PrefsFile> file_;
    // Guards data_, dirty_, dirty_since_ and stopping_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    PrefsData data_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point dirty_since_;
    bool stopping_ = false;
    // One file write at a time, in the order the snapshots were taken.
    std::mutex write_mutex_;
    std::thread flusher_;
};

}  // namespace engine
