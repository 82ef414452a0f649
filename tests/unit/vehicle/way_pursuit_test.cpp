// Following a planned way: a car that steers as WayPursuit says, moving as a
// car does (its rear axle along its heading, turned by its front wheels),
// keeps to the way round a bend forwards and backwards, and comes back onto
// it from beside it without swinging past.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "packages/vehicle/route_planner.h"
#include "packages/vehicle/way_pursuit.h"

namespace {

using vehicle::CarShape;
using vehicle::GroundPose;
using vehicle::PlanStep;
using vehicle::WayPursuit;

// A way whose rear axle runs 6 m straight along +z, then on a bend of
// radius 6 m to the right through a quarter turn, a step every half metre,
// driven in `direction` (backwards: the car faces the other way).
std::vector<PlanStep> straight_then_bend(const CarShape& car, int direction) {
    std::vector<PlanStep> way;
    const float radius = 6;
    const auto add = [&](glm::vec2 rear, float travel) {
        const float heading = direction > 0 ? travel : travel + std::numbers::pi_v<float>;
        const GroundPose pose{rear, heading};
        way.push_back({{rear + pose.forward() * car.rear_axle, heading}, direction, 2});
    };
    for (float s = 0; s <= 6; s += 0.5f) add({0, s}, 0);
    const float quarter = std::numbers::pi_v<float> / 2;
    for (float s = 0.5f; s <= radius * quarter + 1e-3f; s += 0.5f) {
        const float turned = s / radius;
        add({radius * (1 - std::cos(turned)), 6 + radius * std::sin(turned)}, turned);
    }
    return way;
}

struct Drive {
    float worst_off = 0;  // metres, the farthest the rear axle was from the way
    float final_off = 0;  // metres, at the end
    int crossings = 0;    // times it swung across the straight
};

// Drives the whole way at `kmh` from `start` (the car's centre, facing as
// the way's first step), moving as a car with no slip whose wheels turn
// through their lock in a quarter of a second, as the vehicle's do; the
// farthest off the way is taken from `from_metre` along it on.
Drive follow(const std::vector<PlanStep>& way, const CarShape& car, glm::vec2 start, float kmh,
             float from_metre = 0) {
    const WayPursuit pursuit(way, 0, way.size() - 1, car);
    GroundPose pose{start, way.front().pose.heading};
    const int direction = way[1].direction;
    const float step = 0.02f;                                         // metres
    const float turn_rate = 4 * car.max_steer * step / (kmh / 3.6f);  // radians a step
    float wheels = 0;
    float along = 0;
    float side = 0;  // on the straight, which side of it the rear axle was
    Drive drive;
    for (int i = 0; i < 5000 && along < pursuit.length() - 0.05f; ++i) {
        const WayPursuit::Place place = pursuit.place(pose, along);
        along = place.along;
        const float wanted =
            std::clamp(pursuit.wheel_angle(pose, place, kmh), -car.max_steer, car.max_steer);
        wheels = std::clamp(wanted, wheels - turn_rate, wheels + turn_rate);
        const glm::vec2 rear = pose.at - pose.forward() * car.rear_axle;
        const float ds = float(direction) * step;
        const float turn = std::tan(wheels) / car.wheel_base * ds;
        const GroundPose mid{rear, pose.heading + turn / 2};
        pose.heading += turn;
        pose.at = rear + mid.forward() * ds + pose.forward() * car.rear_axle;
        if (along >= from_metre) drive.worst_off = std::max(drive.worst_off, place.off);
        drive.final_off = place.off;
        const float x = (pose.at - pose.forward() * car.rear_axle).x;
        if (along < 5 && std::abs(x) > 0.01f) {
            if (side * x < 0) ++drive.crossings;
            side = x;
        }
    }
    return drive;
}

CarShape a_car() {
    CarShape car;
    car.wheel_base = 2.9f;
    car.rear_axle = 1.45f;
    car.max_steer = 0.6f;
    return car;
}

TEST(WayPursuit, KeepsToTheWayRoundABendForwardsAndBackwards) {
    const CarShape car = a_car();
    for (const int direction : {1, -1}) {
        const std::vector<PlanStep> way = straight_then_bend(car, direction);
        const Drive drive = follow(way, car, way.front().pose.at, direction > 0 ? 12.0f : 5.0f);
        EXPECT_LT(drive.worst_off, 0.04f) << "direction " << direction;
        EXPECT_LT(drive.final_off, 0.03f) << "direction " << direction;
    }
}

TEST(WayPursuit, ComesBackOntoTheWayFromBesideItWithoutSwingingPast) {
    const CarShape car = a_car();
    for (const int direction : {1, -1}) {
        const std::vector<PlanStep> way = straight_then_bend(car, direction);
        // 0.3 m to the side of the straight.
        const Drive drive =
            follow(way, car, way.front().pose.at + glm::vec2(0.3f, 0), 5, /*from_metre=*/5);
        EXPECT_EQ(drive.crossings, 0) << "direction " << direction;
        EXPECT_LT(drive.worst_off, 0.04f) << "direction " << direction;
    }
}

}  // namespace
