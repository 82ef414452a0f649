#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_types.h"
#include "engine/app/application.h"
#include "engine/content/content_loader.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "packages/vehicle/vehicle_lamps.h"
#include "tests/unit/vehicle/vehicle_fixture.h"

namespace vehicletest {
namespace {

using vehicle::VehicleController;
using vehicle::VehicleLamps;

const std::filesystem::path kContent = std::filesystem::path(CARGAME_SOURCE_DIR) / "content";

// The shipped cars, placed on the test ground.
class CarPrefabs : public VehicleTest {
  protected:
    CarPrefabs() {
        // The prefabs carry the game's rule components as well.
        cargame::register_game_types();
        // Materials, textures, meshes and the engine's sound clip.
        engine::Application::install_asset_loaders({kContent});
    }

    // Puts car `index` over the ground point `at`, or returns null when the loader yields no
    // prefab, so callers assert on the result first. The prefab's root must carry a
    // VehicleController, which is read without a check.
    engine::GameObject* place(int index, glm::vec3 at = glm::vec3(0)) {
        engine::GameObject* car =
            loader.instantiate_prefab("car" + std::to_string(index), world.active_scene());
        if (!car) return nullptr;
        // The height comes from the car's own wheels: a radius of 0.35 puts the root at y = 0.35
        // when `at` lies at 0. A fixed height would start cars with other wheels too high or
        // pushed into the ground.
        const float radius = car->get_component<VehicleController>()->wheel_radius();
        car->transform().set_position(at + glm::vec3(0, radius, 0));
        return car;
    }

    // Each step checks for null, so a missing object, renderer or material ends at the fallback
    // return and not in a null dereference.
    static std::string material_of(const engine::GameObject* o) {
        const auto* r = o ? o->get_component<engine::MeshRenderer>() : nullptr;
        const engine::Material* m = r ? r->shared_material() : nullptr;
        return m ? m->name() : "";
    }

    // Built before the constructor's body runs, so it exists before types and asset loaders are
    // registered; it is first asked for content after that.
    engine::ContentLoader loader{{kContent}};
};

TEST_F(CarPrefabs, TheShippedContentValidates) {
    // Shipped scenes hold the game's components and name its sounds too.
    cargame::register_game_types();
    engine::Application::install_asset_loaders({kContent});
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // problems found.
    EXPECT_EQ(loader.validate_all(), std::vector<std::string>{});
}

// The parameter is the car's index, which also forms the prefab's name and the prefix of its mesh
// and materials: 3 gives car3, car3_body and car3_rims.
class EachCar : public CarPrefabs, public ::testing::WithParamInterface<int> {};

TEST_P(EachCar, IsBuiltAsTheGameExpects) {
    const int n = GetParam();
    const std::string own = "car" + std::to_string(n);
    engine::GameObject* root = place(n);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Player");
    // The checkpoint effect is the first child, hidden until a checkpoint shows it.
    ASSERT_GT(root->child_count(), 0u);
    EXPECT_FALSE(root->child(0)->active_self());
    EXPECT_NE(root->child(0)->get_component<engine::MeshRenderer>(), nullptr);

    const auto* body = root->get_component<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_GE(body->mass(), 1200.0f);
    EXPECT_LE(body->mass(), 2000.0f);
    // One mesh for the whole body, a material for each of its parts.
    const auto* paint = root->find_child("Body")->get_component<engine::MeshRenderer>();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->mesh(), own);
    ASSERT_EQ(paint->materials().size(), 8u);
    EXPECT_EQ(material_of(root->find_child("Body")), own + "_body");
    ASSERT_NE(paint->materials()[1], nullptr);
    EXPECT_EQ(paint->materials()[1]->name(), own + "_windows");
    // The lamps light materials of their own, none the headlights'.
    const auto* lamps = root->get_component<VehicleLamps>();
    ASSERT_NE(lamps, nullptr);
    EXPECT_EQ(lamps->body.get(), paint);
    const std::pair<int32_t, const char*> lamp_slots[] = {
        {lamps->brake_slot, "car_brake_lights"},
        {lamps->reverse_slot, "car_reverse_lights"},
        {lamps->indicator_left_slot, "car_indicator_left"},
        {lamps->indicator_right_slot, "car_indicator_right"}};
    for (const auto& [slot, name] : lamp_slots) {
        ASSERT_GE(slot, 0) << name;
        ASSERT_LT(static_cast<size_t>(slot), paint->materials().size()) << name;
        ASSERT_NE(paint->materials()[static_cast<size_t>(slot)], nullptr) << name;
        EXPECT_EQ(paint->materials()[static_cast<size_t>(slot)]->name(), name);
    }

    const auto* controller = root->get_component<VehicleController>();
    ASSERT_NE(controller, nullptr);
    for (const auto* wheel : {&controller->wheel_front_left, &controller->wheel_front_right,
                              &controller->wheel_rear_left, &controller->wheel_rear_right}) {
        ASSERT_TRUE(*wheel);
        EXPECT_EQ((*wheel)->get_component<engine::MeshRenderer>()->mesh(), "wheel");
        // The tyre, then the rims the player tints.
        const auto& wheel_materials = (*wheel)->get_component<engine::MeshRenderer>()->materials();
        ASSERT_EQ(wheel_materials.size(), 2u);
        EXPECT_EQ(material_of(wheel->get()), "tyre");
        ASSERT_NE(wheel_materials[1], nullptr);
        EXPECT_EQ(wheel_materials[1]->name(), own + "_rims");
    }
    // One solid box: a zone hears the car once.
    std::vector<engine::BoxCollider*> solids;
    for (engine::GameObject* child : root->children())
        for (engine::BoxCollider* c : child->get_components<engine::BoxCollider>())
            if (!c->is_trigger()) solids.push_back(c);
    EXPECT_EQ(solids.size(), 1u);
}

// As the game sets every car in its driving modes: torque 300, 80 km/h.
TEST_P(EachCar, DrivesToEightyAndTurnsWithoutTipping) {
    engine::GameObject* root = place(GetParam());
    ASSERT_NE(root, nullptr);
    auto* c = root->get_component<VehicleController>();
    c->set_max_engine_torque(300);
    c->set_max_speed(80);
    seconds(1);
    for (auto w : {VehicleController::kFrontLeft, VehicleController::kFrontRight,
                   VehicleController::kRearLeft, VehicleController::kRearRight})
        EXPECT_GT(c->wheel(w)->load(), 0.0f) << "wheel " << w << " carries the car at rest";
    c->set_throttle(1);
    float highest = 0;
    // The speed is sampled after each step, so a brief overshoot counts even if the car has slowed
    // again by the end. The last sample is part of the peak too, which leaves 78 to 80.5 for the
    // final speed.
    for (int i = 0; i < 20 * kStepsPerSecond; ++i) {
        steps(1);
        highest = std::max(highest, c->speed());
    }
    EXPECT_NEAR(c->speed(), 80.0f, 2.0f);
    EXPECT_LE(highest, 80.5f);

    // The throttle stays fully open, so the car is still being driven while it turns at full lock.
    c->set_steer(1);
    float lowest_up = 1;
    for (int i = 0; i < 5 * kStepsPerSecond; ++i) {
        steps(1);
        lowest_up = std::min(lowest_up, root->transform().up().y);
    }
    // The y of the up vector is the cosine of the lean: 1 is upright, and 0.9 is about 26 degrees.
    EXPECT_GT(lowest_up, 0.9f);
}

// The level tools stand the cars (waiting, parked, in the shop) at the
// height their springs settle them at; that height is kept in one file,
// which must be what the physics gives.
TEST_P(EachCar, SettlesAtTheRestHeightTheToolsStandItAt) {
    const int n = GetParam();
    const std::string own = "car" + std::to_string(n);
    const std::filesystem::path file =
        std::filesystem::path(CARGAME_SOURCE_DIR) / "tools" / "car_rest_heights.json";
    std::ifstream in(file);
    const nlohmann::json heights = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(heights.contains(own)) << file << " has no height for " << own;
    engine::GameObject* root = place(n);
    ASSERT_NE(root, nullptr);
    seconds(4);
    const float settled = root->transform().position().y;
    EXPECT_NEAR(settled, heights[own].get<float>(), 0.001f)
        << own << " settles at " << settled << " m: write that in " << file
        << ", then run tools/make_car_meshes.py, tools/make_levels.py and tools/make_garage.py";
}

// Range leaves out its end, so this runs car0 to car4. A sixth car needs the 5 raised here and in
// the comparison below.
INSTANTIATE_TEST_SUITE_P(Cars, EachCar, ::testing::Range(0, 5));

TEST_F(CarPrefabs, TheFiveCarsLookDifferent) {
    // Sets drop duplicates, so two cars with equal values leave fewer than five entries. Floats
    // are compared exactly, and the slightest difference counts as another look.
    std::set<std::vector<float>> shapes;
    std::set<std::vector<float>> colours;
    for (int n = 0; n < 5; ++n) {
        // All five cars stand in the world together, so they are set 10 apart along x, from 0 to
        // 40.
        engine::GameObject* root = place(n, glm::vec3(10.0f * n, 0, 0));
        ASSERT_NE(root, nullptr);
        const engine::GameObject* body = root->find_child("Body");
        // The collider is fitted to each car's own body.
        const glm::vec3 s = body->get_component<engine::BoxCollider>()->size();
        shapes.insert({s.x, s.y, s.z});
        const engine::Color c =
            body->get_component<engine::MeshRenderer>()->shared_material()->color();
        colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(shapes.size(), 5u);
    EXPECT_EQ(colours.size(), 5u);
}

}  // namespace
}  // namespace vehicletest
