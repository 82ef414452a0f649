// The planner's way among obstacles, and the obstacles a world gives it.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "packages/vehicle/obstacle_field.h"
#include "packages/vehicle/route_planner.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicle::CarShape;
using vehicle::GroundPose;
using vehicle::ObstacleField;
using vehicle::PlanGoal;
using vehicle::RoutePlanner;

constexpr float kPi = std::numbers::pi_v<float>;

PlanGoal near(glm::vec2 aim, float within) {
    return {
        [aim, within](const GroundPose& p) { return glm::length(p.at - aim) <= within; }, aim, {}};
}

glm::vec2 rear_axle(const GroundPose& pose, const CarShape& car) {
    return pose.at - pose.forward() * car.rear_axle;
}

// Every step of the way has room for the car, and steps follow on as a car
// drives: its rear axle moves along its heading, at most a metre a step,
// turning no tighter than its lock allows.
void expect_drivable(const RoutePlanner& planner, const CarShape& car,
                     const std::vector<vehicle::PlanStep>& way) {
    const float sharpest = std::tan(car.max_steer) / car.wheel_base;
    for (size_t i = 0; i < way.size(); ++i) {
        EXPECT_TRUE(planner.clear(way[i].pose)) << "step " << i;
        if (i == 0) continue;
        const GroundPose& from = way[i - 1].pose;
        const GroundPose& to = way[i].pose;
        const glm::vec2 moved = rear_axle(to, car) - rear_axle(from, car);
        const float turn = std::remainder(to.heading - from.heading, 2 * kPi);
        const GroundPose mean{from.at, from.heading + turn / 2};
        EXPECT_LE(glm::length(moved), 1.01f) << "step " << i;
        EXPECT_NEAR(glm::dot(moved, mean.right()), 0, 0.01f) << "step " << i;
        EXPECT_LE(std::abs(turn), sharpest * glm::length(moved) + 1e-3f) << "step " << i;
    }
}

TEST(ObstacleField, ClearanceIsTheDistanceToTheNearestBoxAndTheAreasEdge) {
    ObstacleField field({-20, -20}, {20, 20}, 0.25f);
    field.add_box({0, 0}, {1, 2}, 0);
    field.add_box({10, 0}, {1, 1}, kPi / 4);
    field.build();
    EXPECT_EQ(field.clearance({0, 0}), 0);
    EXPECT_NEAR(field.clearance({4, 0}), 3, 0.3);
    EXPECT_NEAR(field.clearance({0, 6}), 4, 0.3);
    // The turned box reaches its corner along x: sqrt(2) from its centre.
    EXPECT_NEAR(field.clearance({10 - 3, 0}), 3 - std::sqrt(2.0f), 0.3);
    EXPECT_NEAR(field.clearance({-19, 0}), 1, 0.3);
    EXPECT_EQ(field.clearance({25, 0}), 0);
}

TEST(RoutePlanner, FindsTheGapInAWallAndDrivesOnlyForwardsWhenItCan) {
    ObstacleField field({-40, -10}, {40, 50}, 0.5f);
    field.add_box({-21, 20}, {19, 0.5f}, 0);  // x -40 .. -2
    field.add_box({21, 20}, {19, 0.5f}, 0);   // x 2 .. 40: a 4 m gap round x = 0
    field.build();
    RoutePlanner planner(field, CarShape{});
    const GroundPose start{{-20, 0}, 0};
    const auto way = planner.plan(start, near({-20, 40}, 2), true);
    ASSERT_TRUE(way.has_value());
    expect_drivable(planner, CarShape{}, *way);
    bool through_gap = false;
    for (const auto& step : *way) {
        EXPECT_EQ(step.direction, 1);
        if (std::abs(step.pose.at.y - 20) < 1) through_gap |= std::abs(step.pose.at.x) < 2;
    }
    EXPECT_TRUE(through_gap);
}

TEST(RoutePlanner, BacksOutOfADeadEndOnlyWhenReversingIsAllowed) {
    ObstacleField field({-20, -20}, {20, 20}, 0.25f);
    // A lane 3 m wide, closed ahead of the car, open behind it.
    field.add_box({-2.5f, 0}, {1, 12}, 0);
    field.add_box({2.5f, 0}, {1, 12}, 0);
    field.add_box({0, 12.5f}, {3.5f, 0.5f}, 0);
    field.build();
    RoutePlanner planner(field, CarShape{});
    const GroundPose start{{0, 6}, 0};
    const PlanGoal behind = near({0, -16}, 1.5f);
    EXPECT_FALSE(planner.plan(start, behind, false, 20000).has_value());
    const auto way = planner.plan(start, behind, true);
    ASSERT_TRUE(way.has_value());
    expect_drivable(planner, CarShape{}, *way);
    EXPECT_EQ(way->back().direction, -1);
}

TEST(RoutePlanner, DrivesAwayFromAStartTightAgainstAKerbButNoCloser) {
    ObstacleField field({-20, -20}, {20, 40}, 0.25f);
    field.add_box({0, -2.25f}, {10, 0.2f}, 0);  // a kerb 5 cm behind the car's tail
    field.build();
    RoutePlanner planner(field, CarShape{});
    const GroundPose start{{0, 0}, 0};
    ASSERT_FALSE(planner.clear(start));
    const auto way = planner.plan(start, near({0, 30}, 2), false);
    ASSERT_TRUE(way.has_value());
    for (const auto& step : *way)
        EXPECT_LE(planner.overreach(step.pose), planner.overreach(start) + 0.02f);
    EXPECT_TRUE(planner.clear(way->back().pose));
}

TEST(RoutePlanner, ParksInABayBetweenTwoCars) {
    ObstacleField field({-25, -15}, {25, 15}, 0.25f);
    // Two parked cars across the aisle's south side, a 2.7 m bay between them;
    // the car's axles are off its middle, as most cars' are.
    CarShape car{4.2f, 1.8f, 2.9f, 0.55f, 0.1f};
    car.rear_axle = 1.55f;
    field.add_box({-2.7f, -5}, {0.9f, 2.1f}, 0);
    field.add_box({2.7f, -5}, {0.9f, 2.1f}, 0);
    field.add_box({0, -8.5f}, {25, 0.5f}, 0);  // the kerb behind the bays
    field.build();
    RoutePlanner planner(field, car);
    const glm::vec2 bay{0, -5};
    const PlanGoal parked{[bay](const GroundPose& p) {
                              const float off = std::abs(std::remainder(p.heading, kPi));
                              return glm::length(p.at - bay) < 0.5f && off < 0.15f;
                          },
                          bay,
                          {}};
    const auto way = planner.plan(GroundPose{{-15, 2}, kPi / 2}, parked, true);
    ASSERT_TRUE(way.has_value());
    expect_drivable(planner, car, *way);
    EXPECT_LT(glm::length(way->back().pose.at - bay), 0.5f);
}

TEST(RoutePlanner, SettlesCentredInABayAtTheKerbWithTheRoomOfItsCells) {
    // A bay 2.2 m wide against a kerb, a parked car ahead of it, and a car
    // 2.02 m wide: centred, 9 cm from each line and 14 cm from the kerb, less
    // than a cell of the field.
    ObstacleField field({-30, -15}, {30, 15}, 0.25f);
    field.add_box({0, 5.83f}, {30, 2}, 0);  // the kerb's face at z = 3.83
    field.add_box({6.2f, 2.6f}, {2.3f, 1}, 0);
    field.build();
    CarShape car{4.68f, 2.02f, 2.9f, 0.6f, 0.06f};
    car.rear_axle = 1.45f;
    RoutePlanner planner(field, car);
    vehicle::Settle settle;
    settle.at = {0, 2.68f};
    settle.axis = {1, 0};
    settle.across = 0.05f;
    settle.along = 0.1f;
    settle.turned = 0.03f;
    const PlanGoal parked{
        [&](const GroundPose& p) {
            const glm::vec2 off = p.at - settle.at;
            const float square = std::abs(std::remainder(p.heading - 0.5f * kPi, kPi));
            return std::abs(off.x) < 4 && std::abs(off.y) < 0.25f && square < 0.1f;
        },
        settle.at, settle};
    const auto way = planner.plan(GroundPose{{-16, -1.75f}, 0.5f * kPi}, parked, true);
    ASSERT_TRUE(way.has_value());
    EXPECT_TRUE(parked.arrived(way->back().pose));
    for (size_t i = 0; i < way->size(); ++i)
        EXPECT_LE(planner.overreach((*way)[i].pose), car.margin / 2) << "step " << i;
    // Within its margin of the kerb it may stand, but not a centimetre from it.
    EXPECT_TRUE(planner.clear(GroundPose{settle.at, 0.5f * kPi}, car.margin / 2));
    EXPECT_FALSE(planner.clear(GroundPose{{0, 3.83f - 1.01f - 0.01f}, 0.5f * kPi}, car.margin / 2));
}

TEST(RoutePlanner, KeepsItsMarginWhereTheCarStandsBetweenTheFieldsCells) {
    // A wall whose face is on a cell's edge, at x = -1.
    ObstacleField field({-10, -10}, {10, 10}, 0.25f);
    field.add_box({-2, 0}, {1, 5}, 0);
    field.build();
    CarShape car;
    car.margin = 0.06f;
    RoutePlanner planner(field, car);
    // The car's side 1 cm from the wall, in the cell whose centre is 12.5 cm
    // from it, then 20 cm from it.
    EXPECT_FALSE(planner.clear(GroundPose{{-0.99f + car.width / 2, 0}, 0}));
    EXPECT_TRUE(planner.clear(GroundPose{{-0.8f + car.width / 2, 0}, 0}));
}

TEST(ObstacleField, TheRoomRoundAFootprintIsExactWhateverTheCells) {
    ObstacleField field({-10, -10}, {10, 10}, 0.25f);
    field.add_box({0, 0}, {1, 1}, kPi / 4);  // a diamond, its corner at x = sqrt(2)
    field.build();
    const float corner = std::sqrt(2.0f);
    // A footprint square to the axes, its side 0.13 m from the diamond's corner.
    const vehicle::GroundBox beside{{corner + 0.13f + 1, 0}, {1, 2}, 0};
    EXPECT_NEAR(field.room_round(beside, 2), 0.13f, 1e-4f);
    EXPECT_EQ(field.room_round(beside, 0.1f), 0.1f);
    // Turned the diamond's way, face to face with it 7 cm apart.
    const glm::vec2 out = glm::vec2(1, 1) / std::sqrt(2.0f);
    const vehicle::GroundBox facing{out * (1 + 0.07f + 0.5f), {3, 0.5f}, kPi / 4};
    EXPECT_NEAR(field.room_round(facing, 2), 0.07f, 1e-4f);
    EXPECT_EQ(field.room_round({{1, 0}, {0.5f, 0.5f}, 0}, 2), 0);
    // The area's edge counts as an obstacle.
    EXPECT_NEAR(field.room_round({{-8.5f, 5}, {1, 1}, 0}, 2), 0.5f, 1e-4f);
}

TEST(ObstacleField, AWorldGivesItsStaticSolidBoxesAtCarHeight) {
    engine::World world;
    DrivingScene scene(world);
    scene.box("Wall", {0, 1, 10}, {6, 2, 1});
    scene.box("Trigger", {0, 1, -10}, {6, 2, 1}, true);
    scene.box("Line", {10, 0.03f, 0}, {6, 0.06f, 1});
    scene.box("Sign", {-10, 3, 0}, {2, 1, 2});
    auto* driven = scene.car();
    (void)driven;
    const ObstacleField field = ObstacleField::from_world(world, {-20, -20}, {20, 20}, 0, 0.25f);
    EXPECT_EQ(field.clearance({0, 10}), 0);
    EXPECT_GT(field.clearance({0, -10}), 3);  // a trigger is driven through
    EXPECT_GT(field.clearance({10, 0}), 3);   // a painted line too
    EXPECT_GT(field.clearance({-10, 0}), 3);  // and under a sign board
    EXPECT_GT(field.clearance({0, 0}), 3);    // the car itself moves: no obstacle
}

}  // namespace
}  // namespace vehicletest
