#pragma once
// The clock the rewards go by: wall-clock time in unix seconds and the
// player's local calendar days. The base class reads the system clock and
// the local time zone; tests install a clock of their own.

#include <cstdint>

namespace rewards {

class RewardClock {
  public:
    virtual ~RewardClock() = default;

    // Seconds since 1970-01-01 00:00 UTC.
    virtual int64_t now() const;
    // The local calendar date at `time`, as days since 1970-01-01.
    virtual int64_t local_day(int64_t time) const;
    // The first second of local day `day` (not always midnight on a day the
    // clocks go forward at midnight).
    virtual int64_t day_start(int64_t day) const;

    // The clock in use: the one installed, else the system clock.
    static const RewardClock& current();
    // nullptr goes back to the system clock. The caller keeps the clock alive
    // while it is installed.
    static void set_current(const RewardClock* clock);
};

}  // namespace rewards
