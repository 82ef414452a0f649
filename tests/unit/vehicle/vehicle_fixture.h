#pragma once
// Small driving scenes for the vehicle tests: a World ticked at 1/50 s (one
// physics step a frame) with a flat ground box, a car built in code the way
// the car prefabs are (root with RigidBody and the controller, box colliders
// on the body parts, four wheel objects), and a Probe behaviour that logs
// every contact callback as "Object.enter(Other)".

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_types.h"

namespace vehicletest {

inline constexpr double kStep = 1.0 / 50;
inline constexpr int kStepsPerSecond = 50;

inline std::vector<std::string>& contact_log() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public engine::Behaviour {
    ENGINE_COMPONENT(Probe, engine::Behaviour)

    void on_trigger_enter(engine::Collider& other) override { note("enter", other); }
    void on_trigger_stay(engine::Collider& other) override { note("stay", other); }
    void on_trigger_exit(engine::Collider& other) override { note("exit", other); }
    void on_collision_enter(const engine::Collision& c) override { note("hit", *c.collider); }

  private:
    void note(const std::string& what, const engine::Collider& other) {
        contact_log().push_back(name() + "." + what + "(" + other.name() + ")");
    }
};

struct CarPlan {
    std::string name = "Car";
    float mass = 1500;
    float torque = 2000;
    float max_speed = 160;
    glm::vec3 position{0, 0.35f, 0};
    float heading = 0;  // degrees about the vertical
};

// A flat ground box in a world, and builders for what a test puts on it.
class DrivingScene {
  public:
    explicit DrivingScene(engine::World& w) : world(w) {
        vehicle::register_types();
        contact_log().clear();
        box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(4000, 1, 4000));
    }

    engine::BoxCollider* box(const std::string& name, glm::vec3 position, glm::vec3 size,
                             bool trigger = false) {
        engine::GameObject* o = world.create_object(name);
        o->transform().set_position(position);
        auto* c = o->add_component<engine::BoxCollider>();
        c->set_size(size);
        c->set_is_trigger(trigger);
        return c;
    }

    // A car of 4 m on wheels of 0.35 m, resting on the ground once settled.
    // Like the car prefabs it has one solid box, on the body, up to the roof.
    vehicle::VehicleController* car(const CarPlan& plan = {}) {
        engine::GameObject* root = world.create_object(plan.name);
        root->set_tag("Player");
        root->transform().set_position(plan.position);
        root->transform().set_euler_angles(glm::vec3(0, plan.heading, 0));
        auto* hull = part(*root, "Body", glm::vec3(0, 0.45f, 0), glm::vec3(1.7f, 0.6f, 4.0f))
                         ->add_component<engine::BoxCollider>();
        hull->set_size(glm::vec3(1, 1.75f, 1));
        hull->set_center(glm::vec3(0, 0.375f, 0));
        part(*root, "Cabin", glm::vec3(0, 0.95f, -0.2f), glm::vec3(1.5f, 0.5f, 2.0f));
        auto* body = root->add_component<engine::RigidBody>();
        body->set_mass(plan.mass);
        auto* controller = root->add_component<vehicle::VehicleController>();
        controller->set_max_engine_torque(plan.torque);
        controller->set_max_speed(plan.max_speed);
        controller->wheel_front_left = wheel(*root, "WheelFL", glm::vec3(-0.8f, 0, 1.3f));
        controller->wheel_front_right = wheel(*root, "WheelFR", glm::vec3(0.8f, 0, 1.3f));
        controller->wheel_rear_left = wheel(*root, "WheelRL", glm::vec3(-0.8f, 0, -1.3f));
        controller->wheel_rear_right = wheel(*root, "WheelRR", glm::vec3(0.8f, 0, -1.3f));
        return controller;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }
    void seconds(double s) { steps(static_cast<int>(std::lround(s * kStepsPerSecond))); }

    // Full throttle from rest until the reading reaches `kmh`; seconds taken, or -1.
    double time_to(vehicle::VehicleController& c, float kmh, double limit) {
        c.set_throttle(1);
        for (int i = 0; i < limit * kStepsPerSecond; ++i) {
            steps(1);
            if (c.speed() >= kmh) return (i + 1) * kStep;
        }
        return -1;
    }

    static std::vector<std::string> take_log() {
        std::vector<std::string> out;
        out.swap(contact_log());
        return out;
    }

    engine::World& world;

  private:
    engine::GameObject* part(engine::GameObject& root, const std::string& name, glm::vec3 at,
                             glm::vec3 scale) {
        engine::GameObject* o = world.create_object(name, &root);
        o->transform().set_local_position(at);
        o->transform().set_local_scale(scale);
        o->add_component<engine::MeshRenderer>();
        return o;
    }

    engine::GameObject* wheel(engine::GameObject& root, const std::string& name, glm::vec3 at) {
        engine::GameObject* o = world.create_object(name, &root);
        o->transform().set_local_position(at);
        o->add_component<engine::MeshRenderer>()->set_mesh("wheel");
        return o;
    }
};

struct OwnWorld {
    engine::World own_world;
};

// OwnWorld comes first, so the world is made before the scene that fills it.
class VehicleTest : public ::testing::Test, private OwnWorld, public DrivingScene {
  protected:
    VehicleTest() : DrivingScene(own_world) {}
};

// Heading of a car about the vertical, degrees, 0 along +Z, positive to the right.
inline float heading_of(const engine::GameObject& o) {
    const glm::vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

}  // namespace vehicletest
