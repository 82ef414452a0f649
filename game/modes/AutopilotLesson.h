#pragma once
// What a driving school lesson asks of the autopilot on its way to the
// guide's next zone: the indicator of the next turn's zone on before the car
// reaches it, a wait short of the traffic light's zone until the light has
// just turned green, a full stop in the stop zone until the zone is done
// with, a speed under the limit, and the oncoming lane left alone where the
// double line runs. It remembers which lights have let the car through.

#include <set>
#include <string>

#include "packages/vehicle/autopilot.h"

class Driving_School_Manager;

namespace vehicle {
class VehicleController;
}

class AutopilotLesson {
  public:
    // Under the lesson's 30 km/h, with room for the speed the pedals overshoot.
    static constexpr float kLimitKmh = 25;
    // A green light this fresh leaves time to reach its zone before it turns.
    static constexpr double kFreshGreenSeconds = 2;
    // The car waits with its front this far short of the light's zone.
    static constexpr float kWaitShort = 5;
    // Zones farther ahead than this are not the car's business yet.
    static constexpr float kLookAhead = 60;

    // Changes `target`, the way to the guide's next zone, for the lesson
    // being played, and sets the car's indicator; `shape` is the car's.
    void apply(const Driving_School_Manager& school, vehicle::VehicleController& car,
               const vehicle::CarShape& shape, const vehicle::GroundPose& pose,
               vehicle::Autopilot::Target& target);

  private:
    static void signal(vehicle::VehicleController& car, const vehicle::GroundPose& pose);
    void wait_for_green(const Driving_School_Manager& school, const vehicle::GroundPose& pose,
                        const vehicle::CarShape& shape, vehicle::Autopilot::Target& target);
    static void stop_at_sign(const vehicle::GroundPose& pose, const vehicle::CarShape& shape,
                             vehicle::Autopilot::Target& target);
    static void keep_off_double_line(vehicle::Autopilot::Target& target);

    // When the light last turned green (game time), and whether it was green.
    double green_since_ = 0;
    bool was_green_ = false;
    // The light zones the car has been let through.
    std::set<std::string> let_through_;
};
