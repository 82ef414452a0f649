/*
 * Checks when coroutines started on a component resume and what ends them early. start_routine
 * ties a routine to its owner and returns a handle, the first step runs at once, and ticks of the
 * world resume it when its wait is over. The routines write to the shared event log with the frame
 * number attached, so an expected entry such as "r.end@30" fixes the moment as well as the order.
 * A frame lasts 1/60 s of game time at scale one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"

#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

// Reads the frame count when called, so it has to be called after the wait to show the frame of
// the resume.
std::string at_frame(const std::string& text) {
    return text + "@" + std::to_string(engine::Time::frame_count());
}

// The parameters are taken by value on purpose: a coroutine keeps its own copies, while a
// reference to a caller's temporary would dangle after the first wait.
engine::Routine wait_then_log(std::string tag, engine::WaitAwaiter wait) {
    event_log().push_back(tag + ".begin");
    co_await wait;
    event_log().push_back(at_frame(tag + ".end"));
}

using CoreRoutines = CoreTest;

TEST_F(CoreRoutines, EachWaitEndsInItsFrameAndOnlyGameTimeHoldsAtScaleZero) {
    struct Case {
        const char* name;
        // A function and not a finished awaiter, because each case runs twice and needs a new wait
        // each time.
        std::function<engine::WaitAwaiter()> wait;
        const char* end_at_scale_one;
        const char* end_at_scale_zero;  // nullptr: still waiting after 200 frames
    };
    // One second is 60 frames and half a second is 30. A condition that is true from the start
    // still costs a frame, ending at 1 and not at 0.
    const Case cases[] = {
        {"wait_seconds", [] { return engine::wait_seconds(1); }, "r.end@60", nullptr},
        {"wait_realtime", [] { return engine::wait_realtime(0.5); }, "r.end@30", "r.end@30"},
        {"next_frame", [] { return engine::next_frame(); }, "r.end@1", "r.end@1"},
        {"wait_until",
         [] { return engine::wait_until([] { return engine::Time::frame_count() >= 5; }); },
         "r.end@5", "r.end@5"},
        {"wait_until already true", [] { return engine::wait_until([] { return true; }); },
         "r.end@1", "r.end@1"},
    };
    for (const Case& tc : cases)
        for (float scale : {1.0f, 0.0f}) {
            SCOPED_TRACE(std::string(tc.name) + " at scale " + std::to_string(scale));
            // A new world for each run starts the frame count afresh, so the expected numbers hold
            // for each case and scale.
            engine::World w;
            auto* owner = w.create_object("O")->add_component<engine::Behaviour>();
            engine::Time::set_time_scale(scale);
            event_log().clear();
            engine::RoutineHandle h = engine::start_routine(owner, wait_then_log("r", tc.wait()));
            EXPECT_EQ(event_log(), (Events{"r.begin"}));  // the first step ran at once
            EXPECT_TRUE(h.running());
            // Far beyond the longest wait of 60 frames, so a routine still waiting now is held by
            // the time scale and not by too short a run.
            for (int i = 0; i < 200; ++i) w.tick(kFrame);
            const char* end = scale == 1.0f ? tc.end_at_scale_one : tc.end_at_scale_zero;
            const Events expected = end ? Events{"r.begin", end} : Events{"r.begin"};
            EXPECT_EQ(event_log(), expected);
            EXPECT_EQ(h.running(), end == nullptr);
        }
}

TEST_F(CoreRoutines, ThrowingWaitUntilEndsOnlyItsOwnRoutine) {
    auto* owner = world.create_object("O")->add_component<engine::Behaviour>();
    // The return type is spelled out because a lambda that just throws would otherwise return
    // void, not the bool a condition needs.
    auto lost = []() -> bool { throw std::runtime_error("lost the track"); };
    engine::start_routine(owner, wait_then_log("bad", engine::wait_until(lost)));
    engine::start_routine(owner, wait_then_log("good", engine::next_frame()));
    engine::LogCapture capture;
    frames(2);
    EXPECT_TRUE(capture.has(engine::LogLevel::Error,
                            "the wait_until of a routine on O threw: lost the track"));
    // There is no "bad.end": the routine is dropped at its wait and not resumed, while the one
    // started after it resumes in the same frame.
    EXPECT_EQ(take_log(), (Events{"bad.begin", "good.begin", "good.end@1"}));
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(CoreRoutines, ResumeInOrderOfStart) {
    auto* a = world.create_object("A")->add_component<engine::Behaviour>();
    auto* b = world.create_object("B")->add_component<engine::Behaviour>();
    // Started on B first although A was created first, so the result tells order of start from
    // order of creation.
    engine::start_routine(b, wait_then_log("one", engine::next_frame()));
    engine::start_routine(a, wait_then_log("two", engine::next_frame()));
    frames(1);
    EXPECT_EQ(take_log(), (Events{"one.begin", "two.begin", "one.end@1", "two.end@1"}));
}

// One way to interfere with a waiting routine, and whether the routine should still reach its end.
struct EndCase {
    const char* name;
    std::function<void(engine::World&, engine::Behaviour& owner, engine::RoutineHandle& h)> act;
    bool goes_on;
};
// Found by GoogleTest through the namespace of EndCase; without it a failure would print the
// parameter as raw bytes.
void PrintTo(const EndCase& tc, std::ostream* os) {
    *os << tc.name;
}

class CoreRoutinesEnd : public CoreTest, public ::testing::WithParamInterface<EndCase> {};

// Both routines wait 0.5 s, which is 30 frames, and act runs after 10. By frame 50 the outcome is
// settled; the owner and its parent are then switched on again for 40 more frames. A routine that
// had merely been paused with 20 frames left would finish in that time and show up in the log.
TEST_P(CoreRoutinesEnd, EndsForGoodOnlyWhenStoppedOrItsOwnerLeaves) {
    engine::GameObject* parent = world.create_object("P");
    auto* owner = world.create_object("O", parent)->add_component<engine::Behaviour>();
    auto* other = world.create_object("Other")->add_component<engine::Behaviour>();
    engine::RoutineHandle h =
        engine::start_routine(owner, wait_then_log("r", engine::wait_seconds(0.5)));
    // A second routine on an unrelated object, which must end at frame 30 whatever happens to the
    // first.
    engine::start_routine(other, wait_then_log("other", engine::wait_seconds(0.5)));
    frames(10);
    engine::Ref<engine::Behaviour> owner_ref(owner);
    GetParam().act(world, *owner, h);
    frames(40);
    // The two destroy cases leave no owner to reactivate; the reference tells, where the plain
    // pointer would dangle.
    if (owner_ref) {
        owner->game_object().set_active(true);
        parent->set_active(true);
    }
    frames(40);

    Events expected{"r.begin", "other.begin"};
    if (GetParam().goes_on) expected.push_back("r.end@30");
    expected.push_back("other.end@30");
    EXPECT_EQ(take_log(), expected);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(world.routines().count(), 0u);
}

// The last argument names each test after its case, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreRoutinesEnd,
    ::testing::Values(EndCase{"HandleStop",
                              [](engine::World&, engine::Behaviour&, engine::RoutineHandle& h) {
                                  h.stop();
                              },
                              false},
                      EndCase{"StopAllRoutines",
                              [](engine::World&, engine::Behaviour& o, engine::RoutineHandle&) {
                                  // Reaches the routines of this owner alone; the one on Other
                                  // goes on.
                                  o.stop_all_routines();
                              },
                              false},
                      EndCase{"DestroyComponent",
                              [](engine::World& w, engine::Behaviour& o, engine::RoutineHandle&) {
                                  w.destroy(&o);
                              },
                              false},
                      EndCase{"DestroyObject",
                              [](engine::World& w, engine::Behaviour& o, engine::RoutineHandle&) {
                                  w.destroy(&o.game_object());
                              },
                              false},
                      EndCase{"DeactivateObject",
                              [](engine::World&, engine::Behaviour& o, engine::RoutineHandle&) {
                                  o.game_object().set_active(false);
                              },
                              false},
                      EndCase{"DeactivateParent",
                              [](engine::World&, engine::Behaviour& o, engine::RoutineHandle&) {
                                  // The owner's own active flag stays true here: becoming inactive
                                  // through a parent is enough to end its routines.
                                  o.game_object().parent()->set_active(false);
                              },
                              false},
                      EndCase{"DisableBehaviour",
                              [](engine::World&, engine::Behaviour& o, engine::RoutineHandle&) {
                                  // The exception: disabling the component leaves the object
                                  // active, and the routine still ends at frame 30 although the
                                  // component is not enabled again.
                                  o.set_enabled(false);
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

// wait_first chooses whether the destroy happens inside start_routine or in a step resumed by the
// world, which are two different callers to return to.
engine::Routine destroy_own_component(Recorder* self, bool wait_first) {
    event_log().push_back("begin");
    if (wait_first) co_await engine::next_frame();
    // Sends on_disable and on_destroy at once but does not cut off the running step, which goes on
    // to its next co_await.
    engine::destroy(self);
    // Freed only at the end of the frame: the rest of this step may still read it.
    event_log().push_back("after destroy of " + self->name());
    // The owner is gone by now, so the routine must not come back from this wait. The entry after
    // it would give a wrong resume away.
    co_await engine::next_frame();
    event_log().push_back("resumed on a dead component");
}

TEST_F(CoreRoutines, RoutineDestroyingItsOwnComponentStopsAtItsNextWait) {
    for (bool wait_first : {false, true}) {
        SCOPED_TRACE(wait_first ? "in a later step" : "in the first step");
        // Each round needs a new component, as the one before was destroyed by its routine.
        Recorder* self = add_live("Self");
        frames(1);
        take_log();
        engine::RoutineHandle h =
            engine::start_routine(self, destroy_own_component(self, wait_first));
        frames(5);
        EXPECT_EQ(take_log(),
                  (Events{"begin", "Self.on_disable", "Self.on_destroy", "after destroy of Self"}));
        // Holds in the first round too, where the owner was destroyed before start_routine had
        // returned the handle.
        EXPECT_FALSE(h.running());
        EXPECT_EQ(world.routines().count(), 0u);
        EXPECT_TRUE(world.components().empty());
    }
}

TEST_F(CoreRoutines, OperationReturningARoutineStartsIt) {
    Recorder* a = add_live("A");
    frames(1);
    take_log();
    // The operation returns a routine, and invoke starts it on the component, so the first entry
    // is logged before a frame runs.
    engine::class_of<Recorder>().find_op("Blink")->invoke(a, {});
    EXPECT_EQ(take_log(), (Events{"A.Blink.begin"}));
    EXPECT_EQ(world.routines().count(), 1u);
    frames(30);
    EXPECT_EQ(take_log(), (Events{"A.Blink.end"}));
    EXPECT_EQ(world.routines().count(), 0u);

    // 0.25 s is 15 frames, so the begin falls within the 15 below and the end within the 30 after
    // them.
    a->schedule("Blink", 0.25);
    frames(15);
    EXPECT_EQ(take_log(), (Events{"A.Blink.begin"}));
    frames(30);
    EXPECT_EQ(take_log(), (Events{"A.Blink.end"}));
}

}  // namespace
}  // namespace coretest
