#include "engine/core/prefs.h"

#include "engine/core/log.h"

#include <atomic>
#include <exception>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::atomic<Prefs*> g_current{nullptr};

}  // namespace

Prefs::Prefs() = default;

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
        // again within the second.
        if (loaded.needs_rewrite) mark_dirty_locked();
    } catch (const std::exception& e) {
        Log::error(std::string("prefs: cannot load the preferences (") + e.what() + ")");
    }
    try {
        if (file_) flusher_ = std::thread(&Prefs::flusher_loop, this);
    } catch (const std::exception& e) {
        Log::error(std::string("prefs: cannot start the background saver (") + e.what() +
                   "); changes are saved on save(), background and quit only");
    }
}

Prefs::~Prefs() {
    Prefs* self = this;
    g_current.compare_exchange_strong(self, nullptr);
    stop_flusher();
    flush();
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
        mark_dirty_locked();
    } catch (const std::exception& e) {
        Log::error("prefs: cannot store key " + PrefsFile::quoted_for_log(key) + " (" + e.what() +
                   ")");
    }
}

void Prefs::save() {
    flush();
}

void Prefs::on_background() {
    flush();
}

void Prefs::on_quit() {
    stop_flusher();
    flush();
}

Prefs& Prefs::current() {
    if (Prefs* prefs = g_current.load(std::memory_order_acquire)) return *prefs;
    static Prefs built_in;
    return built_in;
}

void Prefs::set_current(Prefs* prefs) {
    g_current.store(prefs, std::memory_order_release);
}

void Prefs::mark_dirty_locked() {
    if (dirty_) return;
    dirty_ = true;
    dirty_since_ = std::chrono::steady_clock::now();
    wake_.notify_all();
}

std::optional<PrefsData> Prefs::take_pending() {
    std::lock_guard lock(mutex_);
    if (!dirty_) return std::nullopt;
    if (!file_) {
        dirty_ = false;
        return std::nullopt;
    }
    PrefsData snapshot = data_;
    dirty_ = false;
    return snapshot;
}

void Prefs::flush() {
    std::lock_guard write_lock(write_mutex_);
    bool written = false;
    try {
        std::optional<PrefsData> pending = take_pending();
        if (!pending) return;
        written = file_->write(*pending);
    } catch (const std::exception& e) {
        Log::error(std::string("prefs: cannot save (") + e.what() + ")");
    }
    if (!written) {
        std::lock_guard lock(mutex_);
        mark_dirty_locked();
    }
}

// Sleeps until a write makes the store dirty, then until one second after
// that write; a flush by someone else in between sends it back to sleep.
void Prefs::flusher_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || dirty_; });
        if (stopping_) return;
        const auto deadline = dirty_since_ + kFlushDelay;
        if (wake_.wait_until(lock, deadline, [this] { return stopping_ || !dirty_; })) continue;
        lock.unlock();
        flush();
        lock.lock();
    }
}

void Prefs::stop_flusher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (flusher_.joinable()) flusher_.join();
}

}  // namespace engine
