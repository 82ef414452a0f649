/*
 * Holds one optional time per reward in memory and writes changes through to the preference store.
 * load() comes first: it sets the list's size and the key base that settle() and record() store
 * under. at() and latest() read memory only, so they see store changes made elsewhere only after
 * another load().
 */
#include "packages/rewards/claim_times.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace rewards {

namespace {

// Unix seconds, never before 1970: the calendar functions take nothing else
// safely, and no claim was ever made then.
std::optional<int64_t> parse_time(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // The whole text must be the number: "12x" stops at the x and is refused, as are an empty text
    // and a value too large for int64_t.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0) return std::nullopt;
    return value;
}

}  // namespace

void ClaimTimes::load(const std::string& prefix, const std::string& save_id, size_t count,
                      std::string owner) {
    save_id_ = save_id;
    key_base_ = prefix + "." + save_id;
    owner_ = std::move(owner);
    times_.assign(count, std::nullopt);
    const engine::Prefs& prefs = engine::Prefs::current();
    for (size_t i = 0; i < count; ++i) {
        const std::string k = key(i);
        if (!prefs.has_key(k)) continue;
        const std::string text = prefs.get_string(k);
        times_[i] = parse_time(text);
        if (!times_[i])
            engine::Log::warning(owner_ + ": the saved claim time \"" + text + "\" under " + k +
                                 " is not a time; reward " + std::to_string(i) +
                                 " counts as never claimed");
    }
}

bool ClaimTimes::holds(const std::string& save_id, size_t count) const {
    return save_id_ == save_id && times_.size() == count;
}

std::optional<int64_t> ClaimTimes::at(size_t index) const {
    return index < times_.size() ? times_[index] : std::nullopt;
}

std::optional<std::pair<size_t, int64_t>> ClaimTimes::latest() const {
    std::optional<std::pair<size_t, int64_t>> best;
    // With times 100, 200, 200 the >= moves on to index 2; a plain > would stay at index 1.
    for (size_t i = 0; i < times_.size(); ++i)
        if (times_[i] && (!best || *times_[i] >= best->second)) best = {{i, *times_[i]}};
    return best;
}

void ClaimTimes::settle(int64_t now) {
    bool moved = false;
    for (size_t i = 0; i < times_.size(); ++i) {
        // With now at 400, a stored 500 becomes 400 and a stored 300 stays.
        if (!times_[i] || *times_[i] <= now) continue;
        engine::Log::warning(owner_ + ": reward " + std::to_string(i) +
                             " was claimed later than now (the clock was set back); it counts "
                             "as claimed now");
        times_[i] = now;
        engine::Prefs::current().set_string(key(i), std::to_string(now));
        moved = true;
    }
    // One save covers all the moved times, and none happens when nothing changed.
    if (moved) engine::Prefs::current().save();
}

void ClaimTimes::record(size_t index, int64_t time) {
    if (index >= times_.size()) return;
    times_[index] = time;
    engine::Prefs::current().set_string(key(index), std::to_string(time));
    engine::Prefs::current().save();
}

std::string ClaimTimes::key(size_t index) const {
    return key_base_ + "." + std::to_string(index);
}

}  // namespace rewards
