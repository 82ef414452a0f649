/*
 * Checks what destroying objects and components in the middle of a frame does: callbacks run at
 * once, references read null at once, and memory is freed by the end of the tick. The
 * parameterised suite builds one fixed scene, lets B act during its update, and compares the event
 * log, the surviving components and the count of freed recorders. The remaining tests build
 * objects directly in the fixture's world and look at references, reused handles, objects created
 * during destruction, and which world is current. The log and the freed count are shared globals,
 * so a test empties the log with take_log() just before the part it measures.
 */
#include <gtest/gtest.h>

#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

// Scene A, P, B (child of P), C; B acts during its update of frame 2.
struct UpdateCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Runs inside B's update, with B passed as the second argument.
    std::function<void(engine::World&, Recorder& b)> act;
    Events frame;  // update and late_update of that frame
    // Names in the order world.components() lists them once the tick is over.
    Events survivors;
    int freed;
};
// GoogleTest finds this by argument lookup and prints the case name on failure instead of the
// struct's raw bytes.
void PrintTo(const UpdateCase& tc, std::ostream* os) {
    *os << tc.name;
}

class CoreDestroyDuringUpdate : public CoreTest,
                                public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(CoreDestroyDuringUpdate, SkipsTheDeadAndFreesThemAfterTheFrame) {
    const UpdateCase& tc = GetParam();
    // The scene is filled before the world takes it over, and the creation order A, P, B, C is the
    // order in which the updates are expected.
    auto scene = std::make_unique<engine::Scene>("S");
    Recorder* a = add(*scene, "A");
    Recorder* p = add(*scene, "P");
    Recorder* b = add(*scene, "B", &p->game_object());
    Recorder* c = add(*scene, "C");
    world.activate_scene(std::move(scene));
    // A first frame gets start() out of the way, so no start line lands in the measured frame.
    frames(1);
    for (Recorder* r : {a, p, b, c}) r->log_frames = true;
    // Recorder logs the callback before running this, so "B.update" comes ahead of anything the
    // action causes.
    b->on["update"] = [&](Recorder& self) { tc.act(world, self); };
    take_log();

    // Recorders with log_frames set log fixed_update too, so a fixed step here would add lines
    // that the cases do not list.
    world.tick(0.001);  // no fixed step in this frame
    EXPECT_EQ(take_log(), tc.frame);
    EXPECT_EQ(freed_recorders(), tc.freed);

    Events names;
    // The cast holds because the scene has no components other than Recorders.
    for (engine::Component* comp : world.components())
        names.push_back(static_cast<Recorder*>(comp)->who());
    EXPECT_EQ(names, tc.survivors);
}

// Joins the two phases into one list: every update of the frame comes before the first
// late_update.
Events frame_of(Events updates, Events late) {
    updates.insert(updates.end(), late.begin(), late.end());
    return updates;
}

// The place of the on_disable and on_destroy lines, right after B.update and before any C.update,
// shows that destruction calls back immediately. In ItsParent, destroying P takes its child B
// along, parent first, so two recorders are freed. In CreatesAnObject, N wakes at once yet has
// neither update nor late_update in that frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreDestroyDuringUpdate,
    ::testing::Values(
        UpdateCase{"LaterComponent",
                   [](engine::World& w, Recorder&) {
                       // C has not had its turn yet, so it loses its update as well as its
                       // late_update.
                       w.destroy(w.find_path("/C")->get_component<Recorder>());
                   },
                   frame_of({"A.update", "P.update", "B.update", "C.on_disable", "C.on_destroy"},
                            {"A.late_update", "P.late_update", "B.late_update"}),
                   {"A", "P", "B"},
                   1},
        UpdateCase{"EarlierComponent",
                   [](engine::World& w, Recorder&) {
                       // A was already updated in this frame, so only its late_update is missing.
                       w.destroy(w.find_path("/A")->get_component<Recorder>());
                   },
                   frame_of({"A.update", "P.update", "B.update", "A.on_disable", "A.on_destroy",
                             "C.update"},
                            {"P.late_update", "B.late_update", "C.late_update"}),
                   {"P", "B", "C"},
                   1},
        UpdateCase{"ItsOwnComponent",
                   [](engine::World& w, Recorder& self) { w.destroy(&self); },
                   frame_of({"A.update", "P.update", "B.update", "B.on_disable", "B.on_destroy",
                             "C.update"},
                            {"A.late_update", "P.late_update", "C.late_update"}),
                   {"A", "P", "C"},
                   1},
        UpdateCase{"ItsParent",
                   [](engine::World& w, Recorder& self) { w.destroy(self.game_object().parent()); },
                   frame_of({"A.update", "P.update", "B.update", "P.on_disable", "P.on_destroy",
                             "B.on_disable", "B.on_destroy", "C.update"},
                            {"A.late_update", "C.late_update"}),
                   {"A", "C"},
                   2},
        // Made during the update: awake at once, not updated before its start next frame.
        UpdateCase{
            "CreatesAnObject",
            [](engine::World& w, Recorder&) { w.create_object("N")->add_component<Recorder>(); },
            frame_of({"A.update", "P.update", "B.update", "N.awake", "N.on_enable", "C.update"},
                     {"A.late_update", "P.late_update", "B.late_update", "C.late_update"}),
            {"A", "P", "B", "C", "N"},
            0}),
    [](const auto& info) { return std::string(info.param.name); });

using CoreDestroy = CoreTest;

TEST_F(CoreDestroy, RefReadsNullAtOnceWhileMemoryLivesToTheEndOfTheFrame) {
    Recorder* parent = add_live("Parent");
    Recorder* child = add_live("Child", &parent->game_object());
    engine::Ref<engine::GameObject> parent_ref(&parent->game_object());
    engine::Ref<Recorder> child_ref(child);
    engine::Ref<engine::Component> as_component(child_ref);
    frames(1);

    // The expectations sit in a callback; without this flag the test would pass even if the
    // callback never ran.
    bool checked = false;
    parent->on["update"] = [&](Recorder& self) {
        // Destroying the parent also kills the child, so references to either one, including the
        // one converted to the base type, must read null on the next line.
        world.destroy(&self.game_object());
        EXPECT_FALSE(parent_ref);
        EXPECT_FALSE(child_ref);
        EXPECT_EQ(as_component, nullptr);
        EXPECT_EQ(freed_recorders(), 0);  // still safe to touch until the frame ends
        EXPECT_FALSE(child->alive());
        EXPECT_EQ(child->name(), "Child");
        checked = true;
    };
    frames(1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(freed_recorders(), 2);
    EXPECT_EQ(world.find_path("/Parent"), nullptr);
    EXPECT_TRUE(world.active_scene().objects().empty());
}

TEST_F(CoreDestroy, RefToAReusedHandleSlotStaysNull) {
    Recorder* old = add_live("Old");
    // The handles are copied now because `old` is freed by the end of the next frame and cannot be
    // asked later.
    const engine::Handle old_object = old->game_object().handle();
    const engine::Handle old_component = old->handle();
    engine::Ref<engine::GameObject> object_ref(&old->game_object());
    engine::Ref<Recorder> component_ref(old);
    world.destroy(&old->game_object());
    frames(1);

    Recorder* fresh = add_live("Fresh");
    // The test means something only if the slots really are reused: same index, different handle.
    // With a fresh index, a stale reference would read null without being put to the test.
    ASSERT_EQ(fresh->game_object().handle().index, old_object.index);
    ASSERT_EQ(fresh->handle().index, old_component.index);
    EXPECT_NE(fresh->handle(), old_component);
    EXPECT_EQ(object_ref.get(), nullptr);
    EXPECT_EQ(component_ref.get(), nullptr);
    EXPECT_EQ(engine::Ref<Recorder>(fresh).get(), fresh);
}

TEST_F(CoreDestroy, ChildMadeByOnDestroyUnderTheDyingTreeDiesWithIt) {
    Recorder* root = add_live("Root");
    Recorder* leaf = add_live("Leaf", &root->game_object());
    // Late is created under Leaf while Leaf is being destroyed, so it joins a tree that is already
    // dying.
    leaf->on["on_destroy"] = [&](Recorder& self) { add_live("Late", &self.game_object()); };
    frames(1);
    take_log();

    world.destroy(&root->game_object());
    // Late wakes and is enabled, then is disabled and destroyed without a start line; the second
    // frame would show any callback still to come.
    frames(2);
    EXPECT_EQ(take_log(),
              (Events{"Root.on_disable", "Root.on_destroy", "Leaf.on_disable", "Leaf.on_destroy",
                      "Late.awake", "Late.on_enable", "Late.on_disable", "Late.on_destroy"}));
    EXPECT_TRUE(world.components().empty());
    EXPECT_TRUE(world.active_scene().objects().empty());
}

// The fixture's own world is the oldest of three. Dropping the middle one changes nothing;
// dropping the newest falls back past it to the fixture's.
TEST_F(CoreDestroy, CurrentWorldIsTheLatestOneStillAlive) {
    auto first = std::make_unique<engine::World>();
    auto second = std::make_unique<engine::World>();
    EXPECT_EQ(&engine::World::current(), second.get());
    first.reset();
    EXPECT_EQ(&engine::World::current(), second.get());
    second.reset();
    EXPECT_EQ(engine::World::current_or_null(), &world);
}

}  // namespace
}  // namespace coretest
