#pragma once
// Drives the active player car by itself, through the same inputs a player
// uses: it asks its route for the next target (a goal region and how to reach
// it), plans a way there among the world's static obstacles, and follows it,
// forwards and backwards, slowing for the turns, the changes of direction and
// the goal. A new target, a car pushed off its way, or one that stands off
// it where the way changes direction, makes a new plan.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "packages/vehicle/obstacle_field.h"
#include "packages/vehicle/route_planner.h"

namespace vehicle {

class VehicleController;

class Autopilot : public engine::Behaviour {
    ENGINE_COMPONENT(Autopilot, engine::Behaviour)
    static void describe(engine::TypeInfo<Autopilot>& t);

  public:
    struct Target {
        std::string name;  // tells one target from the next
        PlanGoal goal;
        bool allow_reverse = false;
        float kmh = 30;        // cruising speed on the way
        float margin = 0.15f;  // metres kept free round the car
        // Where the car must not go (a lane it may not use), as obstacles.
        std::vector<GroundBox> keep_out;
    };
    // The next target, or nothing when there is none (the route is done, or
    // the car is to wait where it is).
    using Route = std::function<std::optional<Target>(const GroundPose& car)>;

    static constexpr float kReverseKmh = 5;
    static constexpr float kOffPath = 2.5f;  // metres off the way that make a new plan

    void set_route(Route route) { route_ = std::move(route); }
    void update() override;
    void on_disable() override;

    // What it is doing, for the console and the demo.
    const std::string& status() const { return status_; }

    // Where a car stands, and its footprint and steering.
    static GroundPose pose_of(const VehicleController& car);
    static CarShape shape_of(const VehicleController& car);

  private:
    void drive(VehicleController& car, const Target& target);
    bool plan(VehicleController& car, const Target& target);
    void follow(VehicleController& car, const Target& target);
    void next_stretch(VehicleController& car, const Target& target, size_t end);
    void creep(VehicleController& car) const;
    // Past the end of the way, the car has rolled beyond the pose it was to
    // settle in.
    bool overran(const GroundPose& pose, const PlanGoal& goal) const;
    size_t stretch_end(size_t from) const;

    Route route_;
    // The car the way was planned for.
    engine::Ref<VehicleController> planned_car_;
    // Its shape, read once when the way was planned.
    CarShape shape_;
    std::vector<PlanStep> path_;
    // The first step of the stretch being driven, and how far along it the
    // car is, metres.
    size_t at_ = 0;
    float along_ = 0;
    // Seconds the car has stood still while driven.
    float stood_ = 0;
    std::string target_;
    std::string status_;
    bool failed_ = false;
};

}  // namespace vehicle
