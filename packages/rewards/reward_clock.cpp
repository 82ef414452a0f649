#include "packages/rewards/reward_clock.h"

#include <chrono>
#include <ctime>

namespace rewards {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

const RewardClock* g_installed = nullptr;

int64_t floor_div(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

int64_t RewardClock::now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t RewardClock::local_day(int64_t time) const {
    // Follows a change of the time zone while the game runs, and agrees with
    // mktime in day_start, which reads the zone afresh too.
    ::tzset();
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    // Out of the C library's range: UTC days are the best left.
    if (!::localtime_r(&t, &local)) return floor_div(time, kSecondsPerDay);
    const std::chrono::year_month_day date{
        std::chrono::year{local.tm_year + 1900},
        std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
        std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

int64_t RewardClock::day_start(int64_t day) const {
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{static_cast<std::chrono::days::rep>(day)}}};
    std::tm local{};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    // Let the C library decide whether summer time applies at that midnight.
    local.tm_isdst = -1;
    const std::time_t start = std::mktime(&local);
    if (start == static_cast<std::time_t>(-1)) return day * kSecondsPerDay;
    return static_cast<int64_t>(start);
}

const RewardClock& RewardClock::current() {
    static const RewardClock system;
    return g_installed ? *g_installed : system;
}

void RewardClock::set_current(const RewardClock* clock) {
    g_installed = clock;
}

}  // namespace rewards
