#pragma once
// Follows one stretch of a planned way, the steps driven in one direction,
// along the line its rear axle is to run on (the point that moves along the
// car's heading, so it keeps to the planned arcs where the centre would slew
// off them). It steers the arc the way turns on just ahead (so a turn is
// neither begun early nor cut), corrected for how far the car stands beside
// the line and how far it is turned from it, and slows for the turns and the
// tight room ahead, and for the stretch's end.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "packages/vehicle/route_planner.h"

namespace vehicle {

class WayPursuit {
  public:
    // The stretch from step `first` (where it starts) to step `last` of `way`;
    // `first` is before `last`.
    WayPursuit(const std::vector<PlanStep>& way, size_t first, size_t last, const CarShape& car);

    // Where the car stands by the line.
    struct Place {
        float along = 0;  // metres along the line from its start
        float off = 0;    // metres from the line
    };
    // Searched from `along_hint` metres on, so a line that comes back by
    // itself is taken in its order.
    Place place(const GroundPose& car, float along_hint) const;

    float length() const { return along_.back(); }
    int direction() const { return direction_; }
    // The wheels' angle, radians (positive to the right), that holds the car
    // at `kmh` on the line, or brings it back onto it.
    float wheel_angle(const GroundPose& car, const Place& place, float kmh) const;
    // The speed to drive at `place`, km/h (not negative): `cruise` where the
    // way is straight and open, slower for the turns and the tight room
    // ahead, and down to `end_kmh` at the end.
    float speed(const Place& place, float cruise, float end_kmh) const;

  private:
    glm::vec2 rear_of(const GroundPose& pose) const;
    glm::vec2 point_at(float along) const;
    // The segment that holds `along`, and how far along it that is (0 to 1).
    size_t segment_at(float along, float& t) const;
    // The way the rear axle travels at `along` (a heading, radians).
    float travel_heading_at(float along) const;

    CarShape car_;
    int direction_ = 1;
    std::vector<glm::vec2> line_;  // the rear axle's points, one per step
    std::vector<float> along_;     // metres along the line to each point
    std::vector<float> room_;      // metres round the car at each point
    std::vector<float> travel_;    // per point: the heading the rear axle travels on
    std::vector<float> bend_;      // per segment: its curvature, 1/metres, positive to the right
    glm::vec2 beyond_{0};          // the way on past the end, along the last heading
};

}  // namespace vehicle
