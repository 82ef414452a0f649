// The system clock's calendar days in the player's time zone, including
// zones whose clocks jump at midnight, where a day starts at 01:00.

#include "packages/rewards/reward_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};

TEST(RewardClock, EachDayStartsWhereThePreviousEnds) {
    const rewards::RewardClock system;
    // Zones written out in full, so no time zone files are needed: plain UTC,
    // summer time switching at night, clocks that jump at midnight, and an
    // offset of minutes.
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "BRT3BRST,M10.3.0/0,M2.3.0/0",
                             "NPT-5:45", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        SCOPED_TRACE(zone);
        TimeZone tz(zone);
        // Every day of 2023 and 2024.
        for (int64_t day = 19358; day < 19358 + 731; ++day) {
            const int64_t start = system.day_start(day);
            ASSERT_EQ(system.local_day(start), day) << day;
            ASSERT_EQ(system.local_day(start - 1), day - 1) << day;
            const int64_t length = system.day_start(day + 1) - start;
            ASSERT_GE(length, 23 * 3600) << day;
            ASSERT_LE(length, 25 * 3600) << day;
        }
    }
}

TEST(RewardClock, AnInstalledClockIsCurrentUntilRemoved) {
    struct Fixed : rewards::RewardClock {
        int64_t now() const override { return 42; }
    } fixed;
    rewards::RewardClock::set_current(&fixed);
    EXPECT_EQ(rewards::RewardClock::current().now(), 42);
    rewards::RewardClock::set_current(nullptr);
    EXPECT_GT(rewards::RewardClock::current().now(), 1600000000);
}

}  // namespace
