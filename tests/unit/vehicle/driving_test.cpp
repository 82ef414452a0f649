/*
 * Drives cars over the test ground and checks speed, braking, steering, stability and
 * repeatability against tolerances. Most tests let a car settle on its springs, set its inputs and
 * then step the world, since inputs take effect only as the simulation advances. Extremes such as
 * top speed or lean are sampled after each step, because a look at the end would miss a short
 * peak. The last test builds its own worlds so that two runs share nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/physics/rigid_body.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicle::VehicleController;

class Driving : public VehicleTest {
  protected:
    // A car that has settled on its springs.
    VehicleController* settled_car(const CarPlan& plan = {}) {
        // The second of settling runs the whole world, so cars made earlier move on as well. Tests
        // with two cars make the second one directly and then let a further second pass.
        VehicleController* c = car(plan);
        seconds(1);
        return c;
    }

    // Holds about `kmh` with the throttle, for `s` seconds.
    void cruise(VehicleController& c, float kmh, double s) {
        for (int i = 0; i < s * kStepsPerSecond; ++i) {
            c.set_throttle(c.speed() > kmh ? 0.0f : 0.5f);
            steps(1);
        }
    }
};

// The parameter is the engine's torque; the speed limit is the same for each value, so torque may
// change how soon the limit is reached but not the limit.
class TopSpeed : public Driving, public ::testing::WithParamInterface<float> {};

TEST_P(TopSpeed, FullThrottleReachesMaxSpeedAndNoMore) {
    VehicleController* c = settled_car({.torque = GetParam(), .max_speed = 80});
    c->set_throttle(1);
    float highest = 0;
    for (int i = 0; i < 20 * kStepsPerSecond; ++i) {
        steps(1);
        highest = std::max(highest, c->speed());
    }
    EXPECT_NEAR(c->speed(), 80.0f, 2.0f);
    EXPECT_LE(highest, 80.5f);
    // Speed along the nose matching the overall speed shows that the car isn't sliding sideways or
    // rolling backwards.
    EXPECT_NEAR(c->forward_speed(), c->speed(), 0.5f);
}

// The game's own setting (300) and the package's default (2000).
INSTANTIATE_TEST_SUITE_P(Torques, TopSpeed, ::testing::Values(300.0f, 2000.0f));

TEST_F(Driving, MoreTorqueAcceleratesFaster) {
    VehicleController* weak = settled_car({.name = "Weak", .torque = 300});
    VehicleController* strong =
        car({.name = "Strong", .torque = 600, .position = glm::vec3(10, 0.35f, 0)});
    seconds(1);
    weak->set_throttle(1);
    strong->set_throttle(1);
    seconds(3);
    // Makes the ratio below mean something: two cars that barely move could pass it. With the weak
    // car at 20, the strong one has to exceed 32.
    EXPECT_GT(weak->speed(), 15.0f);
    EXPECT_GT(strong->speed(), weak->speed() * 1.6f);
}

TEST_F(Driving, BrakesToRestAndStays) {
    VehicleController* c = settled_car();
    c->set_throttle(1);
    while (c->speed() < 60) steps(1);
    c->set_throttle(0);
    c->set_brake(1);
    seconds(4);
    EXPECT_LT(c->speed(), 0.05f);
    // A slow creep could stay under the speed limit above, so the position is compared over two
    // more seconds.
    const glm::vec3 stopped = c->transform().position();
    seconds(2);
    EXPECT_LT(glm::length(c->transform().position() - stopped), 0.01f);
}

TEST_F(Driving, TheHandbrakeLocksTheRearWheels) {
    VehicleController* braked = settled_car({.name = "Braked"});
    // The coasting car is the yardstick: it gets the same throttle and the same release, so the
    // gap in speed at the end comes from the handbrake and not from ordinary rolling losses.
    VehicleController* coasting = car({.name = "Coasting", .position = glm::vec3(10, 0.35f, 0)});
    seconds(1);
    for (VehicleController* c : {braked, coasting}) c->set_throttle(1);
    while (braked->speed() < 50) steps(1);
    for (VehicleController* c : {braked, coasting}) c->set_throttle(0);
    braked->set_handbrake(true);
    seconds(3);
    EXPECT_LT(braked->speed(), 8.0f);
    EXPECT_GT(coasting->speed(), 35.0f);
}

TEST_F(Driving, ThrottleAgainstTheRollBrakesBeforeItReverses) {
    VehicleController* c = settled_car();
    c->set_throttle(1);
    while (c->speed() < 30) steps(1);
    c->set_throttle(-1);
    // Half a second is short enough that the car still rolls forwards, yet it must have dropped
    // from 30 to below 22, which tells braking from coasting.
    seconds(0.5);
    EXPECT_GT(c->forward_speed(), 0.0f);
    EXPECT_LT(c->forward_speed(), 22.0f);
    seconds(8);
    // Reverse gear is slow.
    EXPECT_LT(c->forward_speed(), -15.0f);
    EXPECT_GE(c->forward_speed(), -VehicleController::kMaxReverseSpeed - 0.5f);
}

// One steering input and the bounds its circle must keep. The heading change is multiplied by
// turn_sign, so a left turn of -5 becomes +5 and one comparison serves both directions.
struct SteerCase {
    float steer;
    float turn_sign;  // + heading grows (right)
    float min_radius;
    float max_radius;
};

class Steering : public Driving, public ::testing::WithParamInterface<SteerCase> {};

// At 15 km/h the car runs round a circle; its diameter across x gives the radius.
TEST_P(Steering, TurnsTheHeadingOnASensibleCircle) {
    const SteerCase& tc = GetParam();
    VehicleController* c = settled_car();
    c->set_steer(tc.steer);
    cruise(*c, 15, 5);
    const float start = heading_of(c->game_object());
    // Start values beyond any position reached, so the first sample replaces both.
    float low = 1e9f;
    float high = -1e9f;
    float lowest_up = 1;
    for (int i = 0; i < 10 * kStepsPerSecond; ++i) {
        // One step's worth of cruising, so the position is sampled after each step while the speed
        // is still held. At 15 km/h ten seconds cover about 42 m, more than the 31 m round a
        // circle of radius 5.
        cruise(*c, 15, 1.0 / kStepsPerSecond);
        low = std::min(low, c->transform().position().x);
        high = std::max(high, c->transform().position().x);
        lowest_up = std::min(lowest_up, c->transform().up().y);
        // Checked early, while the turn is still small; after half a circle, the difference
        // between two headings no longer tells left from right.
        if (i == 10) {
            float turned = heading_of(c->game_object()) - start;
            EXPECT_GT(turned * tc.turn_sign, 0.0f);
        }
    }
    const float radius = (high - low) / 2;
    EXPECT_GT(radius, tc.min_radius);
    EXPECT_LT(radius, tc.max_radius);
    EXPECT_GT(lowest_up, 0.95f);
}

// Full lock has to behave alike to both sides, and half lock has to give a wider circle.
INSTANTIATE_TEST_SUITE_P(Locks, Steering,
                         ::testing::Values(SteerCase{1, 1, 3, 8}, SteerCase{-1, -1, 3, 8},
                                           SteerCase{0.5f, 1, 7, 14}));

TEST_F(Driving, AFullLockTurnAtSpeedDoesNotTipTheCarOver) {
    VehicleController* c = settled_car();
    c->set_throttle(1);
    while (c->speed() < 70) steps(1);
    c->set_steer(1);
    float lowest_up = 1;
    for (int i = 0; i < 6 * kStepsPerSecond; ++i) {
        steps(1);
        lowest_up = std::min(lowest_up, c->transform().up().y);
    }
    EXPECT_GT(lowest_up, 0.9f);
    // A car that sank through the ground could still be upright, so height is checked as well,
    // then one wheel of each axle on opposite sides.
    EXPECT_GT(c->transform().position().y, 0.1f);
    for (auto w : {VehicleController::kFrontLeft, VehicleController::kRearRight})
        EXPECT_TRUE(c->wheel(w)->grounded());
}

TEST_F(Driving, AFrozenBodyStaysWhateverTheInputs) {
    VehicleController* c = settled_car();
    const glm::vec3 before = c->transform().position();
    c->game_object().get_component<engine::RigidBody>()->set_frozen(true);
    c->set_throttle(1);
    c->set_steer(1);
    seconds(2);
    // Exact equality is meant: a frozen body must not move at all, not even by rounding.
    EXPECT_EQ(c->transform().position(), before);
    EXPECT_EQ(c->speed(), 0.0f);
}

TEST_F(Driving, InputsDoNothingWhileTheCarCannotBeControlled) {
    VehicleController* c = settled_car();
    const glm::vec3 before = c->transform().position();
    c->can_control = false;
    c->set_throttle(1);
    c->set_steer(1);
    seconds(2);
    EXPECT_LT(glm::length(c->transform().position() - before), 0.01f);
    EXPECT_EQ(c->steer_angle(), 0.0f);
    // The inputs aren't set again: the throttle given while control was off has been kept and
    // takes effect now.
    c->can_control = true;
    seconds(1);
    EXPECT_GT(c->speed(), 5.0f);
}

TEST_F(Driving, WheelVisualsFollowTheSuspensionAndTheSteering) {
    // Not settled on purpose: the wheel's rest height has to be read before the springs take the
    // car's weight.
    VehicleController* c = car();
    engine::GameObject& wheel = *c->wheel_front_right;
    engine::GameObject& rear = *c->wheel_rear_right;
    const float rest = wheel.transform().local_position().y;
    seconds(1);
    // Settled: the wheel sits as far up the car as its spring is pushed in.
    const float compression = c->wheel(VehicleController::kFrontRight)->compression();
    EXPECT_GT(compression, 0.05f);
    EXPECT_NEAR(wheel.transform().local_position().y, rest + compression, 1e-4f);

    c->set_steer(1);
    seconds(0.5);
    const float car_heading = heading_of(c->game_object());
    EXPECT_NEAR(heading_of(wheel) - car_heading, c->steer_angle(), 0.5f);
    EXPECT_GT(c->steer_angle(), 20.0f);
    EXPECT_NEAR(heading_of(rear), car_heading, 0.5f);
}

// Same inputs, same car, same world: the same pose to the last bit.
TEST(DrivingDeterminism, TwoRunsEndBitForBitTheSame) {
    // Position and rotation are compared separately below, so padding between them could not
    // matter.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    // Each run gets a fresh world and scene, so nothing left by the first can affect the second.
    // Five phases of two seconds mix driving, steering both ways and throttle against the roll.
    auto run = [] {
        engine::World world;
        DrivingScene scene(world);
        scene.box("Wall", glm::vec3(6, 1, 30), glm::vec3(4, 2, 1));
        VehicleController* c = scene.car({.torque = 800, .max_speed = 90});
        const float throttle[] = {1, 1, 0.5f, -1, 1};
        const float steer[] = {0, 0.7f, -1, 0.3f, 1};
        for (int phase = 0; phase < 5; ++phase) {
            c->set_throttle(throttle[phase]);
            c->set_steer(steer[phase]);
            scene.seconds(2);
        }
        return Pose{c->transform().position(), c->transform().rotation()};
    };
    const Pose a = run();
    const Pose b = run();
    // Comparing bytes is stricter than comparing floats with a tolerance: a difference in the last
    // bit fails.
    EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof a.position), 0);
    EXPECT_EQ(std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation), 0);
    // Guards against an empty success, as two cars that never moved would match too.
    EXPECT_GT(glm::length(a.position), 20.0f);
}

}  // namespace
}  // namespace vehicletest
