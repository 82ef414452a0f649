// W3 physics: at 50 Hz, a 1 m cube body at 10 m/s along x (no gravity, no
// damping, never sleeping) between two rows of 200 static boxes it never
// touches, through 50 trigger zones that see only the body and report enter
// and exit to a behaviour. Run through the engine (World::tick with its
// physics) and in bare Bullet with the same shapes and world settings; one
// benchmark iteration is one step of 1/50 s, the scene is built untimed.
// The bare run goes first so the engine run can report the ratio.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "bench/bench_clock.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

using bench::Clock;
using bench::micros_since;

// At 10 m/s and 0.02 s a step, 5,000 steps carry the cube 1,000 m. The last zone is centred at x =
// 990 and ends at 991, so the cube is clear of it once its centre passes 991.5, about step 4,958.
// With fewer steps than that the last exit is never logged and check_zone_log fails.
constexpr int kSteps = 5'000;
constexpr double kFrameStep = 1.0 / 50;
// The same step as kFrameStep, in float for Bullet and the expected distance. The two must change
// together, or the bare and engine runs simulate different motions.
constexpr float kStep = 0.02f;
constexpr int kWallsPerRow = 100;
constexpr int kZones = 50;
constexpr float kSpeed = 10.0f;
const glm::vec3 kCubeHalf(0.5f);
const glm::vec3 kWallHalf(2.0f, 1.0f, 0.5f);
const glm::vec3 kZoneHalf(1.0f, 1.5f, 1.5f);

// The walls' inner faces stand at z = ±2.5 and the cube's sides at ±0.5, which leaves 2 m free on
// each side.
glm::vec3 wall_position(int j, bool left) {
    return {5.0f + 10.0f * j, 0.0f, left ? 3.0f : -3.0f};
}
// Neighbouring zones have 18 m between them, far more than the 1 m cube, so it leaves one before
// entering the next. The strict order check_zone_log demands depends on this.
glm::vec3 zone_position(int i) {
    return {10.0f + 20.0f * i, 0.0f, 0.0f};
}

// Zone i entered logs 2i, left logs 2i + 1: in order, the log counts up.
std::string check_zone_log(const std::vector<int>& log) {
    // The count goes first, so a lost or repeated event is reported as such; the loop then names
    // the first entry out of place. Zone 3, for example, must supply entries 6 and 7.
    if (log.size() != 2 * kZones)
        return "W3: " + std::to_string(log.size()) + " zone events, expected " +
               std::to_string(2 * kZones);
    for (size_t k = 0; k < log.size(); ++k)
        if (log[k] != static_cast<int>(k))
            return "W3: zone event " + std::to_string(k) + " out of order (" +
                   std::to_string(log[k]) + ")";
    return "";
}

// Mean step time of the bare run, left for the engine run. It stays 0 when the bare benchmark was
// not run, and the ratio is then left out.
double g_bare_us_per_step = 0;

class ZoneProbe : public engine::Behaviour {
    ENGINE_COMPONENT(ZoneProbe, engine::Behaviour)
    int index = 0;
    // Borrowed from the benchmark, which must set it before the first tick because both callbacks
    // dereference it unchecked.
    std::vector<int>* log = nullptr;
    void on_trigger_enter(engine::Collider&) override { log->push_back(2 * index); }
    void on_trigger_exit(engine::Collider&) override { log->push_back(2 * index + 1); }
};

engine::BoxCollider* add_box(engine::World& world, const char* name, glm::vec3 at, glm::vec3 half,
                             bool trigger) {
    engine::GameObject* o = world.create_object(name);
    o->transform().set_position(at);
    auto* c = o->add_component<engine::BoxCollider>();
    // The collider takes full edge lengths, so the half extents are doubled: kWallHalf gives a 4 x
    // 2 x 1 m box.
    c->set_size(2.0f * half);
    c->set_is_trigger(trigger);
    return c;
}

void BM_W3_PhysicsBareBullet(benchmark::State& state) {
    const Clock::time_point build_start = Clock::now();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, 0, 0));
    // Bullet then refreshes bounding boxes for active objects only, so the 250 sleeping statics
    // cost nothing in that pass.
    world.setForceUpdateAllAabbs(false);

    btBoxShape cube_shape(btVector3(kCubeHalf.x, kCubeHalf.y, kCubeHalf.z));
    btBoxShape wall_shape(btVector3(kWallHalf.x, kWallHalf.y, kWallHalf.z));
    btBoxShape zone_shape(btVector3(kZoneHalf.x, kZoneHalf.y, kZoneHalf.z));
    btVector3 inertia;
    cube_shape.calculateLocalInertia(1, inertia);
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &cube_shape, inertia));
    body.setActivationState(DISABLE_DEACTIVATION);
    body.setLinearVelocity(btVector3(kSpeed, 0, 0));
    world.addRigidBody(&body);

    std::vector<std::unique_ptr<btCollisionObject>> statics;
    auto add_static = [&](btCollisionShape& shape, glm::vec3 at, int flags, int group, int mask) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | flags);
        o->setActivationState(ISLAND_SLEEPING);
        // Adding computes the broadphase box from the current shape and transform, so both must be
        // set by now; a sleeping object's box is not refreshed later.
        world.addCollisionObject(o.get(), group, mask);
        statics.push_back(std::move(o));
        // The pointer survives growth of the vector, which moves the unique_ptrs and not the
        // objects they own.
        return statics.back().get();
    };
    for (int j = 0; j < kWallsPerRow; ++j)
        for (bool left : {true, false})
            add_static(wall_shape, wall_position(j, left), 0, btBroadphaseProxy::StaticFilter,
                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // A pair is tested only if each side's mask admits the other's group. The zones' mask admits
    // just the default group, which the body has, so walls and other zones are left out. Without
    // contact response the overlap yields contacts but no push, and the cube keeps its speed.
    for (int i = 0; i < kZones; ++i)
        add_static(zone_shape, zone_position(i), btCollisionObject::CF_NO_CONTACT_RESPONSE,
                   btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter)
            ->setUserIndex(i);
    state.counters["build_ms"] = micros_since(build_start) / 1000;

    // The same overlap rule as the engine's: a zone is entered when the
    // narrow phase finds the shapes overlapping, left when no contact remains.
    std::vector<char> inside(kZones, 0);
    std::vector<char> now(kZones, 0);
    std::vector<int> log;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        // Zero substeps makes Bullet advance by exactly one step of the given length, with no
        // accumulated remainder that could skip or double a step.
        world.stepSimulation(kStep, 0);
        std::fill(now.begin(), now.end(), 0);
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getNumContacts() == 0) continue;
            const btCollisionObject* zone =
                manifold->getBody0() == &body ? manifold->getBody1() : manifold->getBody0();
            const int i = zone->getUserIndex();
            // Walls keep Bullet's default user index of -1, so this also keeps them from indexing
            // the zone arrays.
            if (i < 0) continue;
            // Starting from the previous state makes entry stricter than exit: Bullet can keep
            // contacts at a small positive distance, which hold a zone already entered but do not
            // open a new one.
            bool overlapping = inside[i];
            for (int p = 0; p < manifold->getNumContacts() && !overlapping; ++p)
                overlapping = manifold->getContactPoint(p).getDistance() <= 0;
            now[i] = overlapping;
        }
        for (int i = 0; i < kZones; ++i) {
            if (now[i] && !inside[i]) log.push_back(2 * i);
            if (!now[i] && inside[i]) log.push_back(2 * i + 1);
            inside[i] = now[i];
        }
    }
    g_bare_us_per_step = micros_since(start) / static_cast<double>(state.iterations());
    state.counters["us_per_step"] = g_bare_us_per_step;

    // The world does not own its objects, and the shapes, body and statics are declared after it
    // and so destroyed before it. They must be taken out while still alive.
    for (auto& o : statics) world.removeCollisionObject(o.get());
    world.removeRigidBody(&body);
    if (const std::string why = check_zone_log(log); !why.empty()) state.SkipWithError(why.c_str());
}
BENCHMARK(BM_W3_PhysicsBareBullet)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_W3_PhysicsEngine(benchmark::State& state) {
    engine::World world;
    const Clock::time_point build_start = Clock::now();
    std::vector<int> log;
    engine::BoxCollider* cube = add_box(world, "Body", glm::vec3(0), kCubeHalf, false);
    auto* body = cube->game_object().add_component<engine::RigidBody>();
    body->set_use_gravity(false);
    body->set_linear_drag(0);
    body->set_angular_drag(0);
    body->set_velocity(glm::vec3(kSpeed, 0, 0));
    for (int j = 0; j < kWallsPerRow; ++j)
        for (bool left : {true, false})
            add_box(world, "Wall", wall_position(j, left), kWallHalf, false);
    for (int i = 0; i < kZones; ++i) {
        auto* probe = add_box(world, "Zone", zone_position(i), kZoneHalf, true)
                          ->game_object()
                          .add_component<ZoneProbe>();
        probe->index = i;
        probe->log = &log;
    }
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
    // Flushing here puts its cost in build_ms and not in the first measured step.
    physics.flush();
    state.counters["build_ms"] = micros_since(build_start) / 1000;

    const Clock::time_point start = Clock::now();
    for (auto _ : state) world.tick(kFrameStep);
    const double us_per_step = micros_since(start) / static_cast<double>(state.iterations());
    state.counters["us_per_step"] = us_per_step;
    if (g_bare_us_per_step > 0) state.counters["ratio_to_bare"] = us_per_step / g_bare_us_per_step;

    // The comparison with the bare run holds only if each tick made one physics step.
    if (physics.step_count() != static_cast<uint64_t>(state.iterations()))
        return state.SkipWithError("W3: not one physics step a frame");
    if (const std::string why = check_zone_log(log); !why.empty())
        return state.SkipWithError(why.c_str());
    const float travelled = body->transform().position().x;
    // A full run should cover 10 * 0.02 * 5,000 = 1,000 m. The 0.5 m allowed is two and a half
    // steps of travel, room for float rounding but not for a lasting slowdown.
    if (std::abs(travelled - kSpeed * kStep * static_cast<float>(state.iterations())) > 0.5f)
        state.SkipWithError("W3: the body did not keep its speed");
}
BENCHMARK(BM_W3_PhysicsEngine)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
