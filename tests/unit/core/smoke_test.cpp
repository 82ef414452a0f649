/*
 * Takes one component through a whole life: activation, first frame, a delayed call, a routine
 * with a wait, and destruction. It defines its own Probe instead of using the shared fixture, so
 * it depends on the engine headers alone. Every callback appends to one global list, whose order
 * is the result.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace {

std::vector<std::string> g_events;

class Probe : public engine::Behaviour {
    ENGINE_COMPONENT(Probe, engine::Behaviour)
    static void describe(engine::TypeInfo<Probe>& t) {
        t.field("count", &Probe::count);
        // Registering the operations is what makes them reachable by name: schedule() needs "Fire"
        // and find_op() needs "Seq".
        t.op("Fire", &Probe::Fire);
        t.op("Seq", &Probe::Seq);
    }
    int32_t count = 0;
    void awake() override { g_events.push_back(name() + ".awake"); }
    void on_enable() override { g_events.push_back(name() + ".enable"); }
    void start() override { g_events.push_back(name() + ".start"); }
    void update() override { ++count; }
    void on_disable() override { g_events.push_back(name() + ".disable"); }
    void on_destroy() override { g_events.push_back(name() + ".destroy"); }
    void Fire() { g_events.push_back(name() + ".Fire"); }
    engine::Routine Seq() {
        g_events.push_back("seq1");
        // The routine is suspended here and continued by a later tick, once a second of game time
        // has passed.
        co_await engine::wait_seconds(1);
        g_events.push_back("seq2");
    }
};

TEST(CoreSmoke, LifecycleSchedulerRoutine) {
    // The list is global, so it has to be emptied before the first event.
    g_events.clear();
    engine::World world;
    auto scene = std::make_unique<engine::Scene>("S");
    auto* a = scene->create_object("A");
    a->add_component<Probe>();
    world.activate_scene(std::move(scene));
    world.tick(1.0 / 60);
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.awake", "A.enable", "A.start"}));
    auto* p = a->get_component<Probe>();
    EXPECT_EQ(p->count, 1);
    p->schedule("Fire", 0.5);
    // There is no such operation; the refused request must not disturb Fire or the routine.
    p->schedule("Nope", 0.5);
    engine::class_of<Probe>().find_op("Seq")->invoke(p, {});
    // Sixty frames make one second: Fire comes halfway and seq2 at the end, so seq2 is the last
    // event.
    for (int i = 0; i < 60; ++i) world.tick(1.0 / 60);
    EXPECT_EQ(g_events.back(), "seq2");
    engine::Ref<Probe> ref(p);
    world.destroy(a);
    // The ref is already empty before the next tick, which then runs with the object gone.
    EXPECT_FALSE(ref);
    world.tick(1.0 / 60);
}

}  // namespace
