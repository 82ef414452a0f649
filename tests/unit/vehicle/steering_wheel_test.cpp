// The on-screen steering wheel and the tilt, through the engine's own
// pointer and input at the fixed step: a finger turning the wheel round its
// centre steers the car by angle / lock, whole turns included, the wheel
// springs back once let go, and the device's tilt steers in the tilt scheme.

#include <gtest/gtest.h>

#include <limits>

#include <glm/vec2.hpp>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_pointer.h"
#include "packages/vehicle/steering_wheel.h"
#include "packages/vehicle/tilt_steering.h"
#include "packages/vehicle/vehicle_control_canvas.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicle::SteeringWheel;
using vehicle::TiltSteering;

constexpr glm::vec2 kWheelScreen{1280, 720};
// The wheel, 200 pixels across in the middle of the screen; points round it
// in window pixels (origin top-left), as the finger reports them.
constexpr glm::vec2 kRimTop{640, 280}, kRimRight{720, 360}, kRimBottom{640, 440},
    kRimLeft{560, 360};
constexpr glm::vec2 kHub{640, 360};
// What the spring turns back in one step of 1/50 s.
constexpr float kSpringStep = SteeringWheel::kReturnSpeed * kStep;

class WheelAndTilt : public VehicleTest {
  protected:
    WheelAndTilt() {
        engine::GameObject* canvas = world.create_object("Canvas");
        canvas->add_component<engine::Canvas>();
        engine::GameObject* controls = world.create_object("Controls", canvas);
        controls->add_component<engine::RectTransform>()->set_anchors({0, 0}, {1, 1});
        controls->add_component<vehicle::VehicleControlCanvas>();
        engine::GameObject* face = world.create_object("Wheel", controls);
        face->add_component<engine::RectTransform>()->set_size({200, 200});
        picture = face->add_component<engine::Image>();
        face->add_component<engine::Button>();
        wheel = face->add_component<SteeringWheel>();
        tilt = world.create_object("Tilt", controls)->add_component<TiltSteering>();
        driver = car();
        steps(1);
    }
    ~WheelAndTilt() override { engine::Input::current().clear(); }

    // One step with the finger at `at`, down or not.
    void finger(glm::vec2 at, bool down) {
        input.begin_frame();
        input.set_pointer(at);
        input.set_pointer_down(down);
        pointer.update(world, input, kWheelScreen);
        steps(1);
    }

    engine::Input input;
    engine::UiPointer pointer;
    engine::Image* picture = nullptr;
    SteeringWheel* wheel = nullptr;
    TiltSteering* tilt = nullptr;
    vehicle::VehicleController* driver = nullptr;
};

TEST_F(WheelAndTilt, TheFingerTurnsTheWheelRoundItsCentreUpToItsLock) {
    struct Move {
        glm::vec2 to;
        float angle;
    };
    // From the top, clockwise round and round: through the bottom and past
    // the half turn the angle goes on growing, to the lock at 450 degrees;
    // turning back unwinds at once, however far the finger went past it.
    const Move moves[] = {
        {kRimTop, 0},     {kRimRight, 90},   {kRimBottom, 180}, {kRimLeft, 270}, {kRimTop, 360},
        {kRimRight, 450}, {kRimBottom, 450}, {kRimRight, 360},  {kRimTop, 270},
    };
    finger(kRimTop, true);
    for (const Move& m : moves) {
        finger(m.to, true);
        SCOPED_TRACE(m.angle);
        EXPECT_NEAR(wheel->angle(), m.angle, 0.01f);
        EXPECT_NEAR(driver->steer(), m.angle / SteeringWheel::kLock, 1e-4f);
        EXPECT_NEAR(picture->rotation(), -m.angle, 0.01f);
        EXPECT_TRUE(wheel->held());
    }
    // Anticlockwise it unwinds through the middle to the lock the other way.
    for (glm::vec2 to :
         {kRimLeft, kRimBottom, kRimRight, kRimTop, kRimLeft, kRimBottom, kRimRight, kRimTop})
        finger(to, true);
    EXPECT_NEAR(wheel->angle(), -SteeringWheel::kLock, 0.01f);
    EXPECT_NEAR(driver->steer(), -1.0f, 1e-4f);
}

TEST_F(WheelAndTilt, LetGoTheWheelSpringsBackAtItsRateAndThenLeavesTheSteeringAlone) {
    finger(kRimTop, true);
    for (glm::vec2 to : {kRimRight, kRimBottom, kRimLeft, kRimTop}) finger(to, true);
    ASSERT_NEAR(wheel->angle(), 360, 0.01f);
    // Held still, it stays.
    for (int i = 0; i < 10; ++i) finger(kRimTop, true);
    EXPECT_NEAR(wheel->angle(), 360, 0.01f);
    // The lift's own step springs back already.
    finger(kRimTop, false);
    EXPECT_FALSE(wheel->held());
    EXPECT_NEAR(wheel->angle(), 360 - kSpringStep, 0.01f);
    steps(11);
    EXPECT_NEAR(wheel->angle(), 360 - 12 * kSpringStep, 0.01f);
    EXPECT_NEAR(driver->steer(), (360 - 12 * kSpringStep) / SteeringWheel::kLock, 1e-4f);
    seconds(0.5);
    EXPECT_EQ(wheel->angle(), 0);
    EXPECT_EQ(driver->steer(), 0);
    EXPECT_EQ(picture->rotation(), 0);
    // Straight and at rest, it sends nothing: the keyboard's steering holds.
    driver->set_steer(-1);
    steps(5);
    EXPECT_EQ(driver->steer(), -1);
}

TEST_F(WheelAndTilt, APressAloneDoesNotJerkTheWheel) {
    // Down on the right of the rim: the wheel takes hold there.
    finger(kRimRight, true);
    EXPECT_EQ(wheel->angle(), 0);
    finger(kRimBottom, true);
    EXPECT_NEAR(wheel->angle(), 90, 0.01f);
    finger(kRimBottom, false);
    seconds(1);
    // Down on the very centre, where no angle can be told: the hold starts
    // where the finger leaves it.
    finger(kHub, true);
    finger(kRimLeft, true);
    EXPECT_EQ(wheel->angle(), 0);
    finger(kRimTop, true);
    EXPECT_NEAR(wheel->angle(), 90, 0.01f);
}

TEST_F(WheelAndTilt, HiddenWhileTurnedTheWheelLetsGoAndStandsStraight) {
    finger(kRimTop, true);
    finger(kRimRight, true);
    ASSERT_GT(driver->steer(), 0);
    wheel->game_object().set_active(false);
    EXPECT_EQ(driver->steer(), 0);
    finger(kRimBottom, true);
    wheel->game_object().set_active(true);
    EXPECT_EQ(wheel->angle(), 0);
    EXPECT_FALSE(wheel->held());
    // The finger still down is not the wheel's any more.
    finger(kRimLeft, true);
    EXPECT_EQ(wheel->angle(), 0);
}

TEST_F(WheelAndTilt, TheDevicesTiltSteersPastItsDeadZoneUpToFullLock) {
    struct Case {
        float tilt;
        float steer;
    };
    const float zone = TiltSteering::kDeadZone, full = TiltSteering::kFullTilt;
    const Case cases[] = {
        {0, 0},
        {zone, 0},
        {-zone * 0.5f, 0},
        {(zone + full) / 2, 0.5f},
        {-(zone + full) / 2, -0.5f},
        {full, 1},
        {80, 1},
        {-200, -1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        engine::Input::current().set_tilt(c.tilt);
        steps(1);
        EXPECT_NEAR(driver->steer(), c.steer, 1e-4f);
        EXPECT_NEAR(tilt->steering(), c.steer, 1e-4f);
    }
    // Hidden, the tilt lets go of the steering.
    engine::Input::current().set_tilt(full);
    steps(1);
    tilt->game_object().set_active(false);
    EXPECT_EQ(driver->steer(), 0);
}

}  // namespace
}  // namespace vehicletest
