// The five cars as built from their prefabs: the collider is the visible body
// (a car neither sinks into the road nor bumps into things on air), and the
// tyres stand where the suspension puts them.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/content/content_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/support/game_scene.h"

namespace {

// How far a collider face may sit from the body's face: the bumpers and
// mirrors of a low-poly body are not worth colliding with exactly.
constexpr float kFitTolerance = 0.08F;
constexpr float kWheelTolerance = 0.02F;
const char* const kWheels[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
const char* const kSubmeshes[] = {"body",
                                  "windows",
                                  "lights",
                                  "trim",
                                  "car_brake_lights",
                                  "car_reverse_lights",
                                  "car_indicator_left",
                                  "car_indicator_right"};
constexpr size_t kSubmeshCount = std::size(kSubmeshes);

struct Box {
    glm::vec3 min, max;
};

// An object's box in the car's space: the car root is unrotated at the
// origin, and the parts under it are not rotated either.
Box placed(const engine::GameObject& part, const glm::vec3& min, const glm::vec3& max) {
    const glm::vec3 position = part.transform().position();
    const glm::vec3 scale = part.transform().lossy_scale();
    return {position + scale * min, position + scale * max};
}

class CarFit : public gametest::GameScene {
  protected:
    engine::GameObject& build(int car) {
        const std::string name = "car" + std::to_string(car);
        scene_ = app().content().build_scene_from_text(
            "Cars", R"({"objects": [{"prefab": ")" + name + R"(", "name": "Car"}]})");
        EXPECT_NE(scene_, nullptr) << errors();
        return *scene_->find_path("/Car");
    }
    engine::GameObject& part(const std::string& path) {
        engine::GameObject* o = scene_->find_path("/Car/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    std::unique_ptr<engine::Scene> scene_;
};

TEST_F(CarFit, BodyMeshHasAMaterialForEachPart) {
    for (int car = 0; car < 5; ++car) {
        SCOPED_TRACE("car" + std::to_string(car));
        build(car);
        auto* renderer = part("Body").get_component<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->mesh(), "car" + std::to_string(car));
        const engine::MeshData* mesh = engine::MeshLibrary::instance().find(renderer->mesh());
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->submeshes.size(), kSubmeshCount);
        ASSERT_EQ(renderer->materials().size(), kSubmeshCount);
        for (size_t i = 0; i < kSubmeshCount; ++i) {
            EXPECT_EQ(mesh->submeshes[i].name, kSubmeshes[i]);
            EXPECT_GT(mesh->submeshes[i].index_count, 0U);
            EXPECT_NE(renderer->materials()[i], nullptr) << "slot " << i;
        }
        EXPECT_EQ(renderer->materials()[0]->name(), "car" + std::to_string(car) + "_body");
        EXPECT_EQ(renderer->materials()[1]->name(), "car" + std::to_string(car) + "_windows");
    }
}

TEST_F(CarFit, ColliderIsTheVisibleBodyClearOfTheRoad) {
    for (int car = 0; car < 5; ++car) {
        SCOPED_TRACE("car" + std::to_string(car));
        engine::GameObject& root = build(car);
        engine::GameObject& body = part("Body");
        const engine::MeshData* mesh = engine::MeshLibrary::instance().find(
            body.get_component<engine::MeshRenderer>()->mesh());
        ASSERT_NE(mesh, nullptr);
        const Box visible = placed(body, mesh->bounds_min, mesh->bounds_max);

        auto* collider = body.get_component<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->is_trigger());
        const glm::vec3 half = collider->size() * 0.5F;
        const Box solid = placed(body, collider->center() - half, collider->center() + half);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(solid.min[axis], visible.min[axis], kFitTolerance) << "axis " << axis;
            EXPECT_NEAR(solid.max[axis], visible.max[axis], kFitTolerance) << "axis " << axis;
        }
        // With the springs fully compressed the road is at the wheel's reach
        // below its top stop: the box must still be above it.
        auto* vehicle = root.get_component<vehicle::VehicleController>();
        ASSERT_NE(vehicle, nullptr);
        EXPECT_GT(solid.min.y, vehicle->suspension_distance() - vehicle->wheel_radius());
    }
}

TEST_F(CarFit, TyresStandOnTheRoadAtTheirRestPosition) {
    const engine::MeshData* wheel_mesh = engine::MeshLibrary::instance().find("wheel");
    ASSERT_NE(wheel_mesh, nullptr);
    for (int car = 0; car < 5; ++car) {
        SCOPED_TRACE("car" + std::to_string(car));
        engine::GameObject& root = build(car);
        const float radius = root.get_component<vehicle::VehicleController>()->wheel_radius();
        const engine::MeshData* body =
            engine::MeshLibrary::instance().find("car" + std::to_string(car));
        ASSERT_NE(body, nullptr);
        const Box visible_body = placed(part("Body"), body->bounds_min, body->bounds_max);
        for (const char* name : kWheels) {
            SCOPED_TRACE(name);
            engine::GameObject& wheel = part(std::string("Wheels/") + name);
            auto* renderer = wheel.get_component<engine::MeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(renderer->mesh(), "wheel");
            ASSERT_EQ(renderer->materials().size(), 2U);
            ASSERT_NE(renderer->materials()[0], nullptr);
            ASSERT_NE(renderer->materials()[1], nullptr);
            EXPECT_EQ(renderer->materials()[0]->name(), "tyre");
            EXPECT_EQ(renderer->materials()[1]->name(), "car" + std::to_string(car) + "_rims");

            const Box tyre = placed(wheel, wheel_mesh->bounds_min, wheel_mesh->bounds_max);
            // The suspension's rest position is the wheel object's; the ray
            // meets the road one wheel radius below it.
            EXPECT_NEAR(tyre.min.y, wheel.transform().position().y - radius, kWheelTolerance);
            EXPECT_NEAR(tyre.max.y - tyre.min.y, 2 * radius, kWheelTolerance);
            // Under the body, not beside or beyond it.
            EXPECT_GE(tyre.min.x, visible_body.min.x - kWheelTolerance);
            EXPECT_LE(tyre.max.x, visible_body.max.x + kWheelTolerance);
            EXPECT_GT(tyre.min.z, visible_body.min.z);
            EXPECT_LT(tyre.max.z, visible_body.max.z);
        }
    }
}

}  // namespace
