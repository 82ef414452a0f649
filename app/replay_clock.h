#pragma once
// The rewards' wall clock while a run is recorded and while it is replayed:
// it starts at the second the recording started and moves on with the run's
// real time (its frames times the frame step), in the recording's time zone
// taken as a fixed offset from UTC. A reward claimed in the recording is thus
// claimed at the same second of the same day in the replay, on any machine,
// however fast the frames go.

#include <cstdint>

#include "packages/rewards/reward_clock.h"

namespace engine {
class World;
}

namespace cargame {

class ReplayClock : public rewards::RewardClock {
  public:
    struct Start {
        int64_t unix_seconds = 0;
        int64_t utc_offset = 0;  // seconds east of UTC
    };
    // The bounds a recorded start is held to: from 1970 to the end of 9999,
    // and the zones of the world (UTC-12 to UTC+14, with a margin).
    static constexpr int64_t kLatestStart = 253402300799;
    static constexpr int64_t kWidestOffset = 18 * 3600;

    // The clock in use and the local zone, now.
    static Start here_and_now();

    // Installs itself as the rewards' clock until it goes away.
    ReplayClock(const engine::World& world, Start start);
    ~ReplayClock() override;
    ReplayClock(const ReplayClock&) = delete;
    ReplayClock& operator=(const ReplayClock&) = delete;

    int64_t now() const override;
    int64_t local_day(int64_t time) const override;
    int64_t day_start(int64_t day) const override;

  private:
    const engine::World& world_;
    Start start_;
};

}  // namespace cargame
