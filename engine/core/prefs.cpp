/*
 * Setters change a store in memory, publishing copies that store into a snapshot, and flushing
 * writes the snapshot to disk. The first step sets changed_, the second turns it into pending_,
 * and the flusher thread, or publish() where there is none, writes it once its delay is over;
 * save() publishes and flushes in one go. One mutex guards this state and is released during disk
 * writes, while write_mutex_ keeps those writes one at a time and is taken first when both are
 * needed.
 */
#include "engine/core/prefs.h"

#include "engine/core/log.h"
#include "engine/core/threading.h"

#include <atomic>
#include <exception>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::atomic<Prefs*> g_current{nullptr};

}  // namespace

Prefs::Prefs() = default;

// A failure to load or to start the thread is logged and still leaves a usable store. If file_ was
// never set, the store stays in memory and no flusher starts.
Prefs::Prefs(std::filesystem::path save_dir) {
    try {
        std::error_code ec;
        std::filesystem::create_directories(save_dir, ec);
        if (ec)
            Log::error("prefs: cannot create the save folder " + save_dir.string() + " (" +
                       ec.message() + ")");
        file_.emplace(std::move(save_dir));
        PrefsFile::Loaded loaded = file_->load();
        std::lock_guard lock(mutex_);
        data_ = std::move(loaded.data);
        // A restored or lost main file, or one that had keys dropped, is written
        // again within the second; what was loaded is a whole state.
        if (loaded.needs_rewrite) {
            mark_changed_locked();
            publish_locked();
        }
    } catch (const std::exception& e) {
        Log::error(std::string("prefs: cannot load the preferences (") + e.what() + ")");
    }
    if (!file_) return;
    flush_on_publish_ = !kHasThreads;
    try {
        if (!flush_on_publish_) flusher_ = std::thread(&Prefs::flusher_loop, this);
    } catch (const std::exception& e) {
        flush_on_publish_ = true;
        Log::error(std::string("prefs: cannot start the background saver (") + e.what() +
                   "); changes are saved from the frame loop instead");
    }
}

Prefs::~Prefs() {
    Prefs* self = this;
    // Clears the global pointer only if it still names this store; another one set meanwhile stays
    // current.
    g_current.compare_exchange_strong(self, nullptr);
    stop_flusher();
    flush(Snapshot::Current);
}

bool Prefs::has_key(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return data_.contains(key);
}

int32_t Prefs::get_int(const std::string& key, int32_t def) const {
    std::lock_guard lock(mutex_);
    const auto it = data_.find(key);
    if (it == data_.end()) return def;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : def;
}

std::string Prefs::get_string(const std::string& key, const std::string& def) const {
    std::lock_guard lock(mutex_);
    const auto it = data_.find(key);
    if (it == data_.end()) return def;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : def;
}

PrefsData Prefs::contents() const {
    std::lock_guard lock(mutex_);
    return data_;
}

void Prefs::set_int(const std::string& key, int32_t value) {
    write_value(key, value);
}

void Prefs::set_string(const std::string& key, std::string value) {
    if (!PrefsFile::is_valid_utf8(value)) {
        Log::error("prefs: the text for key " + PrefsFile::quoted_for_log(key) +
                   " is not valid UTF-8; the write was refused");
        return;
    }
    write_value(key, std::move(value));
}

// An equal value returns before mark_changed_locked, so it causes no save. The comparison covers
// the type too: the int 1 set over the text "1" is a change.
void Prefs::write_value(const std::string& key, PrefsValue value) {
    try {
        if (!PrefsFile::is_valid_utf8(key)) {
            Log::error("prefs: the key " + PrefsFile::quoted_for_log(key) +
                       " is not valid UTF-8; the write was refused");
            return;
        }
        std::lock_guard lock(mutex_);
        // try_emplace leaves value untouched when the key exists.
        auto [it, inserted] = data_.try_emplace(key, std::move(value));
        if (!inserted) {
            // The game rewrites some keys on every start; same value, nothing to save.
            if (it->second == value) return;
            it->second = std::move(value);
        }
        mark_changed_locked();
    } catch (const std::exception& e) {
        Log::error("prefs: cannot store key " + PrefsFile::quoted_for_log(key) + " (" + e.what() +
                   ")");
    }
}

void Prefs::publish() {
    bool due = false;
    try {
        std::lock_guard lock(mutex_);
        publish_locked();
        due = flush_on_publish_ && !stopping_ && pending_ &&
              std::chrono::steady_clock::now() >= pending_since_ + kFlushDelay;
    } catch (const std::exception& e) {
        Log::error(std::string("prefs: cannot hand the store to the background saver (") +
                   e.what() + ")");
    }
    // Called after the lock is released, because flush() locks mutex_ itself.
    if (due) flush(Snapshot::Published);
}

void Prefs::save() {
    flush(Snapshot::Current);
}

void Prefs::on_background() {
    flush(Snapshot::Current);
}

void Prefs::on_quit() {
    stop_flusher();
    flush(Snapshot::Current);
}

void Prefs::flush_in_background() {
    std::unique_lock lock(mutex_);
    if (!flusher_.joinable() || stopping_) return;
    // Read under the same lock as the request, so the pass it causes must move the count: from 4,
    // the wait ends at 5, or on stopping.
    const uint64_t before = passes_done_;
    pass_requested_ = true;
    wake_.notify_all();
    wake_.wait(lock, [&] { return stopping_ || passes_done_ != before; });
}

Prefs& Prefs::current() {
    if (Prefs* prefs = g_current.load(std::memory_order_acquire)) return *prefs;
    static Prefs built_in;
    return built_in;
}

void Prefs::set_current(Prefs* prefs) {
    g_current.store(prefs, std::memory_order_release);
}

// Keeps the time of the first unpublished write, so later writes cannot push the deadline back.
void Prefs::mark_changed_locked() {
    if (changed_) return;
    changed_ = true;
    changed_since_ = std::chrono::steady_clock::now();
}

void Prefs::publish_locked() {
    if (!changed_) return;
    published_ = data_;
    changed_ = false;
    // The delay counts from the write, not from the publish: a write at 0.20 s published at 0.22 s
    // is due at 1.20 s. A snapshot still waiting has had its data replaced by the newer state just
    // above.
    mark_pending_locked(changed_since_);
}

// A snapshot already waiting keeps its older deadline.
void Prefs::mark_pending_locked(std::chrono::steady_clock::time_point since) {
    if (pending_) return;
    pending_ = true;
    pending_since_ = since;
    wake_.notify_all();
}

std::optional<PrefsData> Prefs::take_pending(Snapshot snapshot) {
    std::lock_guard lock(mutex_);
    if (snapshot == Snapshot::Current) publish_locked();
    if (!pending_) return std::nullopt;
    // Cleared before the disk write, so a publish during that write sets it again and gets its own
    // save; flush() sets it back when writing fails.
    pending_ = false;
    if (!file_) return std::nullopt;
    return published_;
}

void Prefs::flush(Snapshot snapshot) {
    // Held from taking the snapshot to the end of the write, so an older snapshot cannot land on
    // top of a newer one.
    std::lock_guard write_lock(write_mutex_);
    bool written = false;
    try {
        std::optional<PrefsData> pending = take_pending(snapshot);
        if (!pending) return;
        written = file_->write(*pending);
        if (written) writes_.fetch_add(1, std::memory_order_acq_rel);
    } catch (const std::exception& e) {
        Log::error(std::string("prefs: cannot save (") + e.what() + ")");
    }
    if (!written) {
        // Tried again a second from now; a newer published state, if any, goes instead.
        std::lock_guard lock(mutex_);
        mark_pending_locked(std::chrono::steady_clock::now());
    }
}

// Sleeps until a published state waits to be written, then until one second
// after its first write; a flush by someone else in between sends it back to
// sleep. It writes only published states, never the store mid-operation.
void Prefs::flusher_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || pending_ || pass_requested_; });
        if (stopping_) return;
        if (!pass_requested_) {
            const auto deadline = pending_since_ + kFlushDelay;
            // True means the wait ended early, by a stop, a flush elsewhere or a requested pass,
            // and the top of the loop sorts out which. False means the deadline passed with the
            // state still waiting.
            if (wake_.wait_until(lock, deadline,
                                 [this] { return stopping_ || !pending_ || pass_requested_; }))
                continue;
        }
        // Taken back before the unlock, so a request made during the write stays set and gets a
        // pass of its own.
        const bool requested = std::exchange(pass_requested_, false);
        lock.unlock();
        flush(Snapshot::Published);
        lock.lock();
        if (requested) {
            ++passes_done_;
            wake_.notify_all();
        }
    }
}

// May run twice, from on_quit() and then the destructor: the second call finds no joinable thread.
// A write in progress ends before join() returns, and a state still waiting is left to the flush
// that both callers make next.
void Prefs::stop_flusher() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the flusher cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (flusher_.joinable()) flusher_.join();
}

}  // namespace engine
