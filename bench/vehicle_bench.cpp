// A car driving: one engine frame of 1/50 s (one physics step, with the
// car's four wheel rays, suspension and tyres) of a car at 36 km/h on a long
// straight between two rows of 200 static boxes it never touches, through 50
// tall trigger zones that report enter and exit to a behaviour. The scene is
// built untimed; one benchmark iteration is one frame.

#include <benchmark/benchmark.h>

#include <chrono>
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
#include "packages/vehicle/vehicle_controller.h"

namespace {

using bench::Clock;
using bench::micros_since;

constexpr int kSteps = 5'000;
constexpr double kFrameStep = 1.0 / 50;
constexpr int kBoxesPerRow = 100;
constexpr int kZones = 50;
constexpr float kTrackLength = 1'000;

// Zone i entered logs 2i, left logs 2i + 1.
class CarZoneProbe : public engine::Behaviour {
    ENGINE_COMPONENT(CarZoneProbe, engine::Behaviour)
  public:
    void on_trigger_enter(engine::Collider&) override { log->push_back(2 * index); }
    void on_trigger_exit(engine::Collider&) override { log->push_back(2 * index + 1); }
    int index = 0;
    std::vector<int>* log = nullptr;
};

engine::BoxCollider* add_box(engine::World& world, const char* name, glm::vec3 at, glm::vec3 size,
                             bool trigger, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = world.create_object(name, parent);
    o->transform().set_local_position(at);
    auto* box = o->add_component<engine::BoxCollider>();
    box->set_size(size);
    box->set_is_trigger(trigger);
    return box;
}

engine::GameObject* add_wheel(engine::World& world, engine::GameObject& car, const char* name,
                              glm::vec3 at) {
    engine::GameObject* wheel = world.create_object(name, &car);
    wheel->transform().set_local_position(at);
    return wheel;
}

// A car like the shipped ones: one box from the underside to the roof, four wheels.
vehicle::VehicleController* add_car(engine::World& world) {
    engine::GameObject* car = world.create_object("Car");
    car->transform().set_position(glm::vec3(0, 0.35f, 0));
    add_box(world, "Body", glm::vec3(0, 0.7f, 0), glm::vec3(1.7f, 1.1f, 4.0f), false, car);
    car->add_component<engine::RigidBody>()->set_mass(1400);
    auto* controller = car->add_component<vehicle::VehicleController>();
    controller->set_max_engine_torque(300);
    controller->set_max_speed(36);
    controller->wheel_front_left = add_wheel(world, *car, "FL", glm::vec3(-0.8f, 0, 1.3f));
    controller->wheel_front_right = add_wheel(world, *car, "FR", glm::vec3(0.8f, 0, 1.3f));
    controller->wheel_rear_left = add_wheel(world, *car, "RL", glm::vec3(-0.8f, 0, -1.3f));
    controller->wheel_rear_right = add_wheel(world, *car, "RR", glm::vec3(0.8f, 0, -1.3f));
    return controller;
}

// The zones reached were each entered, then left, in order.
std::string check_zone_log(const std::vector<int>& log) {
    if (log.size() < 2 * 40)
        return "vehicle: only " + std::to_string(log.size() / 2) + " zones were passed";
    for (size_t k = 0; k < log.size(); ++k)
        if (log[k] != static_cast<int>(k))
            return "vehicle: zone event " + std::to_string(k) + " out of order (" +
                   std::to_string(log[k]) + ")";
    return "";
}

void BM_VehicleDrivingStep(benchmark::State& state) {
    engine::World world;
    const Clock::time_point build_start = Clock::now();
    add_box(world, "Ground", glm::vec3(0, -0.5f, kTrackLength / 2),
            glm::vec3(20, 1, kTrackLength + 40), false);
    for (int j = 0; j < kBoxesPerRow; ++j)
        for (float side : {-4.0f, 4.0f})
            add_box(world, "Box", glm::vec3(side, 1, 5.0f + 10.0f * j), glm::vec3(1, 2, 4), false);
    std::vector<int> log;
    for (int i = 0; i < kZones; ++i) {
        auto* probe =
            add_box(world, "Zone", glm::vec3(0, 1.5f, 10.0f + 20.0f * i), glm::vec3(3), true)
                ->game_object()
                .add_component<CarZoneProbe>();
        probe->index = i;
        probe->log = &log;
    }
    vehicle::VehicleController* car = add_car(world);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
    physics.flush();
    // Settled on its springs before the clock starts.
    for (int i = 0; i < 50; ++i) world.tick(kFrameStep);
    car->set_throttle(1);
    state.counters["build_ms"] = micros_since(build_start) / 1000;

    const uint64_t steps_before = physics.step_count();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) world.tick(kFrameStep);
    state.counters["us_per_step"] = micros_since(start) / static_cast<double>(state.iterations());

    if (physics.step_count() - steps_before != static_cast<uint64_t>(state.iterations()))
        return state.SkipWithError("vehicle: not one physics step a frame");
    if (const std::string why = check_zone_log(log); !why.empty())
        return state.SkipWithError(why.c_str());
    if (car->speed() < 34 || car->speed() > 36.5f)
        state.SkipWithError("vehicle: the car did not hold its top speed");
}
BENCHMARK(BM_VehicleDrivingStep)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
