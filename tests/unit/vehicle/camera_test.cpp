#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "packages/vehicle/vehicle_camera.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicle::VehicleCamera;
using vehicle::VehicleController;

class Camera : public VehicleTest {
  protected:
    Camera() {
        driver = car();
        camera = world.create_object("Camera")->add_component<VehicleCamera>();
        camera->set_distance(7);
        camera->set_height(1.2f);
        seconds(1);
    }

    // Where the camera sits relative to the car: metres behind it (along its
    // heading) and above it.
    glm::vec2 behind_and_above() const {
        // The dot product gives metres ahead of the car, so it is negated: a camera 7 m behind
        // gives -7, returned as 7.
        const glm::vec3 offset = camera->transform().position() - driver->transform().position();
        const glm::vec3 ahead = driver->transform().forward();
        return {-glm::dot(offset, ahead), offset.y};
    }

    // The cosine of the angle between the view and the line to the car: 1 is dead on, and 0.999 is
    // about 2.6 degrees off.
    float looks_at_car() const {
        const glm::vec3 to_car = glm::normalize(driver->transform().position() +
                                                glm::vec3(0, VehicleCamera::kLookAbove, 0) -
                                                camera->transform().position());
        return glm::dot(camera->transform().forward(), to_car);
    }

    VehicleController* driver = nullptr;
    VehicleCamera* camera = nullptr;
};

TEST_F(Camera, SitsBehindAndAboveTheCarLookingAtIt) {
    EXPECT_EQ(camera->target(), driver);
    const glm::vec2 at = behind_and_above();
    EXPECT_NEAR(at.x, 7.0f, 0.05f);
    EXPECT_NEAR(at.y, 1.2f, 0.05f);
    EXPECT_GT(looks_at_car(), 0.999f);

    driver->set_throttle(1);
    seconds(3);
    EXPECT_NEAR(behind_and_above().x, 7.0f, 0.05f);
}

TEST_F(Camera, SwingsRoundBehindTheCarSmoothly) {
    // The car turns on the spot for the camera: it is teleported round a quarter turn.
    driver->transform().set_euler_angles(glm::vec3(0, 90, 0));
    steps(1);
    // After the quarter turn the camera is at the car's side, so this distance starts near 0 and
    // climbs to 7.
    const glm::vec2 first = behind_and_above();
    EXPECT_LT(first.x, 6.0f) << "it follows over a few frames, not at once";
    EXPECT_GT(looks_at_car(), 0.999f);
    seconds(3);
    EXPECT_NEAR(behind_and_above().x, 7.0f, 0.05f);
}

TEST_F(Camera, ComesInFrontOfAWallBehindTheCarAndBackOutOnceTheWayIsClear) {
    // The wall's near face is 4 m behind the car, 3 m short of the camera's place.
    engine::BoxCollider* wall = box("Wall", glm::vec3(0, 2, -4.5f), glm::vec3(20, 4, 1));
    steps(1);
    EXPECT_LT(camera->transform().position().z, -3.5f);
    EXPECT_GT(camera->transform().position().z, -4.0f) << "in front of the wall, not in it";
    EXPECT_GT(looks_at_car(), 0.999f);
    // The line passes 0.2 m beside the wall's end: the camera's near plane
    // would still cut into it.
    driver->transform().set_position(glm::vec3(10.2f, 0.35f, 0));
    steps(1);
    EXPECT_GT(camera->transform().position().z, -4.0f);

    wall->game_object().set_active(false);
    steps(1);
    EXPECT_LT(behind_and_above().x, 5.0f) << "it goes back out smoothly";
    seconds(3);
    EXPECT_NEAR(behind_and_above().x, 7.0f, 0.05f);
    EXPECT_NEAR(camera->reach(), glm::length(glm::vec2(7, 1.2f - VehicleCamera::kLookAbove)),
                0.05f);
}

TEST_F(Camera, ADeactivatedCameraStaysPut) {
    const glm::vec3 before = camera->transform().position();
    camera->game_object().set_active(false);
    driver->set_throttle(1);
    seconds(2);
    EXPECT_EQ(camera->transform().position(), before);
    // Switched back on, it is behind the car at once.
    camera->game_object().set_active(true);
    // A single step leaves no time to swing after the car, so the camera must jump.
    steps(1);
    EXPECT_NEAR(behind_and_above().x, 7.0f, 0.1f);
}

TEST_F(Camera, FollowsTheNewPlayerCarAtOnce) {
    VehicleController* other =
        car({.name = "Other", .position = glm::vec3(30, 0.35f, 0), .heading = 180});
    driver->is_player = false;
    steps(1);
    EXPECT_EQ(camera->target(), other);
    const glm::vec3 offset = camera->transform().position() - other->transform().position();
    EXPECT_NEAR(glm::dot(offset, other->transform().forward()), -7.0f, 0.05f);
}

}  // namespace
}  // namespace vehicletest
