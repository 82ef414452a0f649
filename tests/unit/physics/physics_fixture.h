#pragma once
// Small scenes for the physics tests: a World ticked at 1/50 s (one physics
// step a frame), helpers that make boxes and bodies, and a Probe behaviour
// that logs every contact callback as "Object.enter(Other)".

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace physicstest {

inline constexpr double kStep = 1.0 / 50;

inline std::vector<std::string>& contact_log() {
    static std::vector<std::string> log;
    return log;
}

inline void note(const engine::Component& self, const std::string& what,
                 const engine::Collider& other) {
    contact_log().push_back(self.name() + "." + what + "(" + other.name() + ")");
}

class Probe : public engine::Behaviour {
    ENGINE_COMPONENT(Probe, engine::Behaviour)

    // Run after the callback is logged.
    std::function<void(Probe&, engine::Collider&)> on_enter;
    std::function<void(Probe&, const engine::Collision&)> on_hit;
    std::vector<engine::Collision> hits;
    // The other collider's object position at each trigger callback.
    std::vector<glm::vec3> other_positions;

    void on_trigger_enter(engine::Collider& other) override {
        record("enter", other);
        if (on_enter) on_enter(*this, other);
    }
    void on_trigger_stay(engine::Collider& other) override { record("stay", other); }
    void on_trigger_exit(engine::Collider& other) override { record("exit", other); }
    void on_collision_enter(const engine::Collision& c) override {
        note(*this, "hit", *c.collider);
        hits.push_back(c);
        if (on_hit) on_hit(*this, c);
    }

  private:
    void record(const std::string& what, engine::Collider& other) {
        note(*this, what, other);
        other_positions.push_back(other.transform().position());
    }
};

// A component that is not a behaviour: it always hears contacts.
class PlainProbe : public engine::Component {
    ENGINE_COMPONENT(PlainProbe, engine::Component)
    void on_trigger_enter(engine::Collider& other) override { note(*this, "plain.enter", other); }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() { contact_log().clear(); }

    engine::BoxCollider* box(const std::string& name, glm::vec3 position, glm::vec3 size,
                             bool trigger = false, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.create_object(name, parent);
        o->transform().set_local_position(position);
        auto* c = o->add_component<engine::BoxCollider>();
        c->set_size(size);
        c->set_is_trigger(trigger);
        return c;
    }

    // A 1 m cube body.
    engine::RigidBody* cube(const std::string& name, glm::vec3 position, glm::vec3 velocity,
                            bool gravity = false) {
        engine::GameObject& o = box(name, position, glm::vec3(1))->game_object();
        return make_body(o, velocity, gravity);
    }

    static engine::RigidBody* make_body(engine::GameObject& o, glm::vec3 velocity, bool gravity) {
        auto* b = o.add_component<engine::RigidBody>();
        b->set_use_gravity(gravity);
        b->set_velocity(velocity);
        return b;
    }

    static Probe* probe(engine::Component* c) { return c->game_object().add_component<Probe>(); }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }

    static std::vector<std::string> take_log() {
        std::vector<std::string> out;
        out.swap(contact_log());
        return out;
    }

    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::of(world); }

    engine::World world;
};

using Log = std::vector<std::string>;

// How many entries of the log are exactly `entry`.
inline int count(const Log& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace physicstest
