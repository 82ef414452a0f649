/*
 * Computes the rewards' time as a fixed start plus the world's unscaled time, and converts between
 * seconds and local day numbers with one fixed offset. The object is the current clock while it
 * lives, and the world it refers to must outlive it.
 */
#include "app/replay_clock.h"

#include <cmath>
#include <ctime>

#include "engine/core/world.h"

namespace cargame {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t days_floor(int64_t seconds) {
    // Division rounds toward zero, so a negative remainder takes one day off: second -1 divides to
    // 0 but lies in day -1.
    return seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
}

}  // namespace

ReplayClock::Start ReplayClock::here_and_now() {
    Start start;
    start.unix_seconds = rewards::RewardClock::current().now();
    const auto t = static_cast<std::time_t>(start.unix_seconds);
    std::tm local{};
    if (::localtime_r(&t, &local)) start.utc_offset = local.tm_gmtoff;
    return start;
}

ReplayClock::ReplayClock(const engine::World& world, Start start) : world_(world), start_(start) {
    rewards::RewardClock::set_current(this);
}

ReplayClock::~ReplayClock() {
    // A clock installed later stays in place.
    if (&rewards::RewardClock::current() == this) rewards::RewardClock::set_current(nullptr);
}

int64_t ReplayClock::now() const {
    return start_.unix_seconds +
           static_cast<int64_t>(std::floor(world_.time_state().unscaled_time));
}

int64_t ReplayClock::local_day(int64_t time) const {
    return days_floor(time + start_.utc_offset);
}

int64_t ReplayClock::day_start(int64_t day) const {
    return day * kSecondsPerDay - start_.utc_offset;
}

}  // namespace cargame
