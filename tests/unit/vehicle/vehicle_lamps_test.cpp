// The car's lamps in a small driving scene at the fixed step: what lights
// them (braking, reversing, the indicator state and its blink), the colours
// they show on the body's materials, and that one car's lamps light no other
// car drawn with the same materials.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "packages/vehicle/vehicle_lamps.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace {

using vehicle::VehicleController;
using vehicle::VehicleLamps;

const engine::Color kBrakeUnlit{0.4f, 0, 0, 1};
const engine::Color kReverseUnlit{0.5f, 0.5f, 0.5f, 1};
const engine::Color kAmberUnlit{0.5f, 0.3f, 0, 1};

struct LampCar {
    VehicleController* controller;
    VehicleLamps* lamps;
    engine::MeshRenderer* body;
};

class LampsTest : public vehicletest::VehicleTest {
  protected:
    LampsTest() {
        // Shared between the cars, as the car prefabs share them.
        for (auto [name, colour] : {std::pair{"brake", kBrakeUnlit},
                                    {"reverse", kReverseUnlit},
                                    {"left", kAmberUnlit},
                                    {"right", kAmberUnlit}}) {
            auto m = std::make_unique<engine::Material>(std::string("lamps_test_") + name);
            m->set_color(colour);
            shared_.push_back(
                static_cast<engine::Material*>(engine::AssetLibrary::instance().add(std::move(m))));
        }
    }

    // A car whose body draws a paint slot, then the four lamps in slots 1 to 4.
    LampCar lamp_car(const std::string& name, float x = 0) {
        vehicletest::CarPlan plan;
        plan.name = name;
        plan.position.x = x;
        VehicleController* controller = car(plan);
        auto* body =
            controller->game_object().find_child("Body")->get_component<engine::MeshRenderer>();
        std::vector<engine::Material*> materials{&paint_};
        materials.insert(materials.end(), shared_.begin(), shared_.end());
        body->set_materials(materials);
        auto* lamps = controller->game_object().add_component<VehicleLamps>();
        lamps->body = body;
        lamps->brake_slot = 1;
        lamps->reverse_slot = 2;
        lamps->indicator_left_slot = 3;
        lamps->indicator_right_slot = 4;
        return {controller, lamps, body};
    }

    static engine::Color shown(const LampCar& c, size_t slot) {
        return c.body->materials()[slot]->color();
    }

    engine::Material paint_{"lamps_test_paint"};
    std::vector<engine::Material*> shared_;
    engine::LogCapture log;
};

TEST_F(LampsTest, BrakeAndReverseLightsFollowWhatTheCarDoes) {
    LampCar c = lamp_car("Car");
    steps(30);
    EXPECT_FALSE(c.lamps->brake_lit());
    EXPECT_FALSE(c.lamps->reverse_lit());
    EXPECT_EQ(shown(c, 1), kBrakeUnlit);

    c.controller->set_brake(1);
    steps(1);
    EXPECT_TRUE(c.lamps->brake_lit());
    EXPECT_EQ(shown(c, 1), c.lamps->brake_color);
    c.controller->set_brake(0);

    // Backing: the reverse lights; then forward throttle while it still
    // rolls back brakes, so the brake lights take over.
    c.controller->set_throttle(-1);
    seconds(1);
    ASSERT_LT(c.controller->forward_speed(), -2);
    EXPECT_TRUE(c.lamps->reverse_lit());
    EXPECT_FALSE(c.lamps->brake_lit());
    EXPECT_EQ(shown(c, 2), c.lamps->reverse_color);
    c.controller->set_throttle(1);
    steps(1);
    EXPECT_TRUE(c.lamps->brake_lit());
    EXPECT_FALSE(c.lamps->reverse_lit());
    EXPECT_EQ(shown(c, 2), kReverseUnlit);

    // Driving forward lights nothing; a driver without the car brakes nothing.
    seconds(2);
    EXPECT_FALSE(c.lamps->brake_lit());
    c.controller->can_control = false;
    c.controller->set_brake(1);
    steps(1);
    EXPECT_FALSE(c.lamps->brake_lit());
}

TEST_F(LampsTest, IndicatorsBlinkOnTheirSideAtOneAndAHalfHertz) {
    LampCar c = lamp_car("Car");
    steps(5);
    // At 50 steps a second a period is 33 1/3 steps, lit for the first half,
    // counted from the game time of the switch.
    const struct {
        int32_t state;
        bool left, right;
    } cases[] = {
        {VehicleController::kIndicatorLeft, true, false},
        {VehicleController::kIndicatorRight, false, true},
        {VehicleController::kIndicatorAll, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.state);
        c.controller->set_indicator(k.state);
        steps(1);  // 0.02 s: lit at once, as a real indicator is
        EXPECT_EQ(c.lamps->indicator_left_lit(), k.left);
        EXPECT_EQ(c.lamps->indicator_right_lit(), k.right);
        EXPECT_EQ(shown(c, 3), k.left ? c.lamps->indicator_color : kAmberUnlit);
        EXPECT_EQ(shown(c, 4), k.right ? c.lamps->indicator_color : kAmberUnlit);
        steps(15);  // 0.32 s
        EXPECT_EQ(c.lamps->indicator_left_lit(), k.left);
        steps(3);  // 0.38 s
        EXPECT_FALSE(c.lamps->indicator_left_lit());
        EXPECT_FALSE(c.lamps->indicator_right_lit());
        EXPECT_EQ(shown(c, 3), kAmberUnlit);
        steps(14);  // 0.66 s
        EXPECT_FALSE(c.lamps->indicator_left_lit() || c.lamps->indicator_right_lit());
        steps(2);  // 0.7 s: the next period
        EXPECT_EQ(c.lamps->indicator_left_lit(), k.left);
        EXPECT_EQ(c.lamps->indicator_right_lit(), k.right);
        // Switched off, both stay dark.
        c.controller->set_indicator(VehicleController::kIndicatorOff);
        for (int i = 0; i < 40; ++i) {
            steps(1);
            ASSERT_FALSE(c.lamps->indicator_left_lit() || c.lamps->indicator_right_lit());
        }
    }
}

TEST_F(LampsTest, EachCarLightsItsOwnLampsAndLeavesThemUnlitWhenDisabled) {
    LampCar braking = lamp_car("Braking", 0);
    LampCar other = lamp_car("Other", 6);
    steps(2);
    braking.controller->set_brake(1);
    braking.controller->set_indicator(VehicleController::kIndicatorLeft);
    steps(1);
    EXPECT_EQ(shown(braking, 1), braking.lamps->brake_color);
    EXPECT_EQ(shown(other, 1), kBrakeUnlit);
    EXPECT_EQ(shown(other, 3), kAmberUnlit);
    for (engine::Material* m : shared_) EXPECT_NE(m->color(), braking.lamps->brake_color);
    EXPECT_EQ(braking.body->materials()[0], &paint_);  // the paint stays shared

    braking.lamps->set_enabled(false);
    EXPECT_EQ(shown(braking, 1), kBrakeUnlit);
    EXPECT_EQ(shown(braking, 3), kAmberUnlit);
    EXPECT_FALSE(braking.lamps->brake_lit());
    braking.lamps->set_enabled(true);
    steps(1);
    EXPECT_TRUE(braking.lamps->brake_lit());
    EXPECT_TRUE(braking.lamps->indicator_left_lit());
}

TEST_F(LampsTest, ALampNamingASlotTheBodyLacksIsReportedAndTheRestStillLight) {
    LampCar c = lamp_car("Car");
    c.lamps->reverse_slot = 9;
    c.lamps->indicator_right_slot = -1;
    c.controller->set_brake(1);
    steps(1);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "has no material 9"));
    EXPECT_EQ(shown(c, 1), c.lamps->brake_color);
    EXPECT_EQ(shown(c, 4), kAmberUnlit);

    LampCar bare = lamp_car("Bare", 6);
    bare.lamps->body = nullptr;
    steps(1);
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "has no body renderer"));
}

}  // namespace
