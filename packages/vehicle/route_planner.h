#pragma once
// Plans a car's way to a goal among obstacles: a search over positions and
// headings (hybrid A*) by short arcs a car can drive, forwards and, where
// allowed, backwards, each kept clear of the obstacles by the car's shape,
// steered by the distance to the goal round the obstacles. The way it finds
// is a list of poses a metre apart (half a metre near the goal) with the
// direction the car moves in.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace vehicle {

class ObstacleField;

// A car on the ground: its centre (x, z) and heading (radians, 0 along +z,
// growing towards +x, which is a turn to the right).
struct GroundPose {
    glm::vec2 at{0};
    float heading = 0;

    glm::vec2 forward() const;
    // Square to the right of forward, on the ground.
    glm::vec2 right() const;
};

// The car's footprint (centred on its pose) and how it steers: its rear
// axle, `rear_axle` metres behind the centre, moves along the heading, and
// the front wheels, `wheel_base` ahead of it, turn it.
struct CarShape {
    float length = 4;
    float width = 1.8f;
    float wheel_base = 2.6f;
    float max_steer = 0.55f;  // radians
    // Kept free round the footprint, metres: `margin` near the goal, at
    // least `open_margin` farther off, where the way need not be tight.
    float margin = 0.15f;
    float open_margin = 0.3f;
    float rear_axle = 1.3f;
};

struct PlanStep {
    GroundPose pose;
    int direction = 1;  // 1 forwards, -1 backwards, into this pose
    // Metres between the footprint and the nearest obstacle (up to 2).
    float room = 0;
};

// Where a car settles at the end of its way, square to a line either way
// round: a parking bay's middle.
struct Settle {
    glm::vec2 at{0};
    glm::vec2 axis{0, 1};  // the bay's line, a unit vector on the ground
    // Metres off it, across the line and along it, and radians, that count
    // as there.
    float across = 0.1f;
    float along = 0.1f;
    float turned = 0.05f;

    // The settled pose facing the way of the axis nearer `pose`'s heading.
    GroundPose facing(const GroundPose& pose) const;
    bool holds(const GroundPose& pose) const;
};

struct PlanGoal {
    // A pose that counts as there; with a settle, one lined up for it.
    std::function<bool(const GroundPose&)> reached;
    // Where the goal is, for the distance that steers the search.
    glm::vec2 aim{0};
    // When set, the way goes on from the pose that counts as reached
    // straight into this one, which the car must then stand in.
    std::optional<Settle> settle;

    // The car has arrived: it stands settled, or, without a settle, where
    // it counts as reached.
    bool arrived(const GroundPose& pose) const;
};

class RoutePlanner {
  public:
    static constexpr float kStep = 1.0f;  // metres per arc, away from the goal
    static constexpr int kHeadings = 72;
    // The way turns at most this share of the car's lock: the rest is left
    // for the driver's corrections.
    static constexpr float kSteerShare = 0.85f;

    RoutePlanner(const ObstacleField& field, CarShape car);

    // The way from `start` to the goal, or nothing when none is found within
    // `max_expansions` poses tried. The default leaves room over the hardest
    // way the levels ask for: the city's last bay from its last checkpoint
    // with the second car takes just over 300000.
    std::optional<std::vector<PlanStep>> plan(const GroundPose& start, const PlanGoal& goal,
                                              bool allow_reverse, int max_expansions = 600000);

    // The car's footprint is clear of every obstacle at this pose (with its
    // margin, less `slack` metres).
    bool clear(const GroundPose& pose, float slack = 0) const;
    // How far the footprint (with its margin) reaches into obstacles at this
    // pose, metres; 0 when it is clear.
    float overreach(const GroundPose& pose) const;

  private:
    // The pose counts as reached, and, with a settle, the run from it into
    // the settled pose has room all the way.
    bool reaches(const GroundPose& pose, const PlanGoal& goal) const;
    // The run from `from` into the settled pose: poses every `every` metres
    // (the last one the settled pose), and the direction the car moves in.
    static std::vector<GroundPose> settle_run(const GroundPose& from, const Settle& settle,
                                              float every);
    static int settle_direction(const GroundPose& from, const Settle& settle);
    // The pose after the car rolls `metres` (negative backwards) on an arc
    // of `curvature` (1/metres of its rear axle's path, positive to the right).
    GroundPose rolled(const GroundPose& pose, float curvature, float metres) const;
    // The least room round the footprint at this pose, metres, or `enough`
    // when it has at least that much.
    float outline_room(const GroundPose& pose, float enough) const;
    float margin_at(glm::vec2 p) const;
    // Metres from each cell to the aim round the obstacles, for a car's width.
    void measure_to(glm::vec2 aim);
    float distance_to_aim(glm::vec2 p) const;

    const ObstacleField& field_;
    CarShape car_;
    // The footprint as a row of circles along the car: how many, the length
    // each covers, and the radius that covers its share (before the margin).
    int circles_;
    float share_;
    float circle_radius_;
    std::vector<float> to_aim_;
    glm::vec2 aim_{0};
};

}  // namespace vehicle
