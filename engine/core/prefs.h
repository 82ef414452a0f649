#pragma once
// The game's persistent preference store: 32-bit ints and UTF-8 texts under
// case-sensitive keys, kept in prefs.json of the save folder. Nothing is ever
// deleted. A write is pending until the next flush: save(), on_background(),
// on_quit(), the destructor, or the store's own flusher thread. The flusher
// never copies the store itself, which may stand halfway through an operation
// (a purchase pays, then marks the item, then selects it): it writes the last
// state the game published between two operations, at most one second after
// the first write that state holds. Any thread may call any method; bad files,
// bad texts and disk errors are logged, never thrown.

#include "engine/core/prefs_file.h"

#include <atomic>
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

    // The store as it stands is a whole state, one the flusher may write: the
    // application publishes at the end of every frame, between operations.
    // Without a flusher thread (the browser build, or none could start) this
    // also writes a state that has waited its second.
    void publish();
    // Files written so far: the browser build copies the save folder to the
    // page's storage after each.
    uint64_t writes() const { return writes_.load(std::memory_order_acquire); }
    // Publishes, then writes all pending changes; writes nothing when nothing
    // is pending. The game calls these where an operation ends.
    void save();
    void on_background();
    // Flushes and stops the flusher thread; later writes wait for save() or
    // the destructor.
    void on_quit();
    // Has the flusher write what it would write at its next wake-up, without
    // its wait, and returns once it has: for tests that need it to land between
    // two writes. Returns at once when the flusher is not running.
    void flush_in_background();

    // The store the game reaches from anywhere. set_current(nullptr) goes back
    // to a built-in in-memory store; a store being destroyed unsets itself.
    static Prefs& current();
    static void set_current(Prefs* prefs);

  private:
    enum class Snapshot { Published, Current };

    void write_value(const std::string& key, PrefsValue value);
    void mark_changed_locked();
    void publish_locked();
    void mark_pending_locked(std::chrono::steady_clock::time_point since);
    std::optional<PrefsData> take_pending(Snapshot snapshot);
    void flush(Snapshot snapshot);
    void flusher_loop();
    void stop_flusher();

    std::optional<PrefsFile> file_;
    // Guards every member below but write_mutex_ and flusher_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // What the game reads and writes.
    PrefsData data_;
    // data_ changed since the last publish, first at changed_since_.
    bool changed_ = false;
    std::chrono::steady_clock::time_point changed_since_;
    // The last published state; pending_ while it is not on disk, holding
    // writes from pending_since_ on.
    PrefsData published_;
    bool pending_ = false;
    std::chrono::steady_clock::time_point pending_since_;
    bool stopping_ = false;
    // flush_in_background() asks for a pass and waits for the count to move.
    bool pass_requested_ = false;
    uint64_t passes_done_ = 0;
    // One file write at a time, in the order the snapshots were taken.
    std::mutex write_mutex_;
    std::thread flusher_;
    // Set while constructing: no flusher thread, so publish() flushes what is due.
    bool flush_on_publish_ = false;
    std::atomic<uint64_t> writes_{0};
};

}  // namespace engine
