/*
 * Checks which lifecycle callbacks a component gets, in what order, and which it gets just once.
 * Each test builds a scene of Recorder components, hands it to world.activate_scene and compares
 * the event log, stepping the world with frames() where time has to pass. take_log() also empties
 * the log, so a comparison covers what happened since the one before, and a call with its result
 * ignored discards the setup events. Update events are logged for a Recorder with log_frames set;
 * the others are followed through their updates counter.
 */
#include <gtest/gtest.h>

#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

using CoreLifecycle = CoreTest;

TEST_F(CoreLifecycle, SceneGoesLiveObjectByObjectThenStartsBeforeTheFirstUpdate) {
    auto scene = std::make_unique<engine::Scene>("S");
    Recorder* a1 = add(*scene, "A");
    Recorder* a2 = a1->game_object().add_component<Recorder>();
    Recorder* b = add(*scene, "B");
    Recorder* c = add(*scene, "C", &a1->game_object());
    a1->label = "A1";
    a2->label = "A2";
    // B stays in the scene but is inactive, so it must be absent from each log below, although its
    // frame logging is on like that of the others.
    b->game_object().set_active(false);
    for (Recorder* r : {a1, a2, b, c}) r->log_frames = true;

    world.activate_scene(std::move(scene));
    // Awake and on_enable come in pairs, one component at a time, not as one pass of awakes and
    // then one of enables. No start is logged yet, as no frame has run.
    EXPECT_EQ(take_log(), (Events{"A1.awake", "A1.on_enable", "A2.awake", "A2.on_enable", "C.awake",
                                  "C.on_enable"}));

    frames(1);
    // Within a frame the phases are passes over the components: each start comes before the first
    // update, and each update before the first late_update.
    EXPECT_EQ(take_log(),
              (Events{"A1.start", "A2.start", "C.start", "A1.update", "A2.update", "C.update",
                      "A1.late_update", "A2.late_update", "C.late_update"}));
    // The second frame holds the first fixed step (0.033 s accumulated); start does not come again.
    frames(1);
    EXPECT_EQ(take_log(), (Events{"A1.fixed_update", "A2.fixed_update", "C.fixed_update",
                                  "A1.update", "A2.update", "C.update", "A1.late_update",
                                  "A2.late_update", "C.late_update"}));
}

TEST_F(CoreLifecycle, InactiveObjectAwakesOnlyWhenFirstActivated) {
    auto scene = std::make_unique<engine::Scene>("S");
    engine::GameObject* p = scene->create_object("P");
    Recorder* k = add(*scene, "K", p);
    p->set_active(false);
    world.activate_scene(std::move(scene));
    frames(3);
    // K is active itself, yet its inactive parent holds back even awake, through scene activation
    // and three frames.
    EXPECT_TRUE(take_log().empty());
    EXPECT_FALSE(k->started());

    p->set_active(true);
    // Awake and on_enable arrive inside set_active, before a frame runs; start waits for the next
    // frame.
    EXPECT_EQ(take_log(), (Events{"K.awake", "K.on_enable"}));
    frames(1);
    EXPECT_EQ(take_log(), (Events{"K.start"}));

    p->set_active(false);
    p->set_active(true);
    frames(1);
    // Awake and start belong to the first activation, so going off and on again repeats just the
    // disable and enable pair.
    EXPECT_EQ(take_log(), (Events{"K.on_disable", "K.on_enable"}));
}

TEST_F(CoreLifecycle, DeactivatingAParentDisablesItsActiveSubtree) {
    auto scene = std::make_unique<engine::Scene>("S");
    Recorder* p = add(*scene, "P");
    Recorder* c = add(*scene, "C", &p->game_object());
    Recorder* g = add(*scene, "G", &c->game_object());
    g->game_object().set_active(false);
    world.activate_scene(std::move(scene));
    frames(1);
    take_log();

    p->game_object().set_active(false);
    // G is silent because it was inactive already and so had no enabled state to leave.
    EXPECT_EQ(take_log(), (Events{"P.on_disable", "C.on_disable"}));
    EXPECT_FALSE(c->game_object().active_in_hierarchy());
    // Switching off P leaves C's own flag set. That flag is what brings C back when P returns,
    // while G, whose flag is false, stays off.
    EXPECT_TRUE(c->game_object().active_self());
    frames(5);
    EXPECT_EQ(c->updates, 1);

    g->game_object().set_active(true);  // still under an inactive parent
    EXPECT_TRUE(take_log().empty());
    g->game_object().set_active(false);

    p->game_object().set_active(true);
    EXPECT_EQ(take_log(), (Events{"P.on_enable", "C.on_enable"}));
    frames(1);
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(g->updates, 0);
    EXPECT_TRUE(take_log().empty());
}

TEST_F(CoreLifecycle, SetEnabledGatesStartUpdateAndEnableCallbacks) {
    auto scene = std::make_unique<engine::Scene>("S");
    Recorder* a = add(*scene, "A");
    a->set_enabled(false);
    world.activate_scene(std::move(scene));
    frames(2);
    // A disabled component on an active object still awakes; on_enable, start and update are what
    // it waits for.
    EXPECT_EQ(take_log(), (Events{"A.awake"}));
    EXPECT_EQ(a->updates, 0);

    a->set_enabled(true);
    // The second call changes nothing and so must not send another on_enable.
    a->set_enabled(true);
    EXPECT_EQ(take_log(), (Events{"A.on_enable"}));
    frames(1);
    EXPECT_EQ(take_log(), (Events{"A.start"}));
    // Start and the first update fall in the same frame.
    EXPECT_EQ(a->updates, 1);

    a->set_enabled(false);
    frames(2);
    a->set_enabled(true);
    frames(1);
    EXPECT_EQ(take_log(), (Events{"A.on_disable", "A.on_enable"}));
    EXPECT_EQ(a->updates, 2);
}

TEST_F(CoreLifecycle, ComponentAddedAtRunTimeAwakesAtOnceAndStartsNextFrame) {
    auto scene = std::make_unique<engine::Scene>("S");
    Recorder* a = add(*scene, "A");
    engine::GameObject* b = scene->create_object("B");
    engine::GameObject* z = scene->create_object("Z");
    z->set_active(false);
    a->log_frames = true;
    a->on["update"] = [&](Recorder&) {
        // The hook runs at each update of A; without this guard the second frame would add further
        // components to B and Z.
        if (engine::Time::frame_count() != 1) return;
        b->add_component<Recorder>()->log_frames = true;
        // Z is inactive, so this component logs nothing until Z is activated at the end of the
        // test.
        z->add_component<Recorder>();
    };
    world.activate_scene(std::move(scene));
    take_log();

    frames(1);
    EXPECT_EQ(take_log(),
              (Events{"A.start", "A.update", "B.awake", "B.on_enable", "A.late_update"}));
    frames(1);
    // B's start comes before the fixed step too, not just before its first update. A does not
    // start again.
    EXPECT_EQ(take_log(), (Events{"B.start", "A.fixed_update", "B.fixed_update", "A.update",
                                  "B.update", "A.late_update", "B.late_update"}));
    z->set_active(true);
    EXPECT_EQ(take_log(), (Events{"Z.awake", "Z.on_enable"}));
}

TEST_F(CoreLifecycle, AwakeTouchingALaterComponentKeepsItsAwakeFirst) {
    auto scene = std::make_unique<engine::Scene>("S");
    Recorder* a = add(*scene, "A");
    Recorder* b = add(*scene, "B");
    // A awakes first and switches B off and on before B has awoken. B must not get on_enable or
    // on_disable from that ahead of its own awake.
    a->on["awake"] = [b](Recorder&) {
        b->set_enabled(false);
        b->set_enabled(true);
    };
    world.activate_scene(std::move(scene));
    EXPECT_EQ(take_log(), (Events{"A.awake", "A.on_enable", "B.awake", "B.on_enable"}));
}

TEST_F(CoreLifecycle, DestroyDeliversOnDestroyOnceAndNothingAfter) {
    auto scene = std::make_unique<engine::Scene>("S");
    Recorder* a = add(*scene, "A");
    Recorder* b = add(*scene, "B");
    Recorder* never = add(*scene, "N");
    never->game_object().set_active(false);
    a->log_frames = true;
    world.activate_scene(std::move(scene));
    frames(1);
    take_log();

    world.destroy(a);
    world.destroy(a);
    // After destroy the pointer is still usable because no frame has run since. Toggling the
    // component, or destroying it again directly or through its object, must add no callbacks.
    a->set_enabled(false);
    a->set_enabled(true);
    world.destroy(&a->game_object());
    // Both callbacks arrive during destroy itself, on_disable first.
    EXPECT_EQ(take_log(), (Events{"A.on_disable", "A.on_destroy"}));

    world.destroy(&b->game_object());
    // B has had its on_disable from destroy, so deactivating the object afterwards must not send a
    // second one.
    b->game_object().set_active(false);
    // Never active, so never awoken: nothing to tear down.
    world.destroy(&never->game_object());
    EXPECT_EQ(take_log(), (Events{"B.on_disable", "B.on_destroy"}));

    frames(3);
    EXPECT_TRUE(take_log().empty());
    EXPECT_TRUE(world.components().empty());
}

}  // namespace
}  // namespace coretest
