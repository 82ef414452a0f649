/*
 * Exercises object lookup and scene changes: which objects a search finds, what a load destroys or
 * keeps, and what happens when a load fails. Tests build a Scene on its own, fill it with Recorder
 * components and hand it to the world, which wakes them on activation. Recorders write their
 * lifecycle calls to one shared log, so the order of teardown and start-up is checked by comparing
 * whole event lists. Reading that log with take_log() also empties it, so a test drains it just
 * before the step it wants to observe.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

using CoreScenes = CoreTest;

// A content source knowing one scene, "Track", with a Recorder on "Start".
std::unique_ptr<engine::Scene> track_source(const std::string& name) {
    // An unknown name gives a null scene as well as an error line; the direct-load test expects
    // this line in addition to the loader's own message about staying put.
    if (name != "Track") {
        engine::Log::error("no scene named " + name);
        return nullptr;
    }
    auto scene = std::make_unique<engine::Scene>("Track");
    scene->create_object("Start")->add_component<Recorder>();
    return scene;
}

TEST_F(CoreScenes, FindFirstSeesActiveObjectsInCreationOrderPersistentIncluded) {
    // Kept is created before the scene's objects, so it wins every search that is allowed to see
    // it. It starts inactive to show that being persistent does not exempt it from the active
    // check.
    Recorder* kept = add_live("Kept");
    kept->game_object().set_active(false);
    engine::keep_across_loads(&kept->game_object());

    auto scene = std::make_unique<engine::Scene>("S");
    engine::GameObject* off_parent = scene->create_object("Off");
    // UnderOff is never switched off itself. It is hidden only through its parent, so the search
    // has to look at the whole parent chain and not just the object's own flag.
    Recorder* under_off = add(*scene, "UnderOff", off_parent);
    Recorder* inactive = add(*scene, "Inactive");
    Recorder* c = add(*scene, "C");
    Recorder* d = add(*scene, "D");
    off_parent->set_active(false);
    inactive->game_object().set_active(false);
    world.activate_scene(std::move(scene));

    EXPECT_EQ(engine::find_first<Recorder>(), c);
    EXPECT_EQ(world.find_first(engine::class_of<Recorder>(), false), c);
    // With true the search includes inactive objects, so the oldest one, Kept, is found although
    // it is switched off.
    EXPECT_EQ(world.find_first(engine::class_of<Recorder>(), true), kept);
    kept->game_object().set_active(true);
    EXPECT_EQ(engine::find_first<Recorder>(), kept);
    EXPECT_EQ(engine::find_first<engine::Behaviour>(), kept);
    // Only the component is destroyed here, and the next search must already skip it without a
    // frame running in between.
    world.destroy(kept);
    EXPECT_EQ(engine::find_first<Recorder>(), c);
    c->game_object().set_active(false);
    EXPECT_EQ(engine::find_first<Recorder>(), d);
    // Turning the parent on brings UnderOff back, and it comes ahead of D because it was created
    // earlier.
    off_parent->set_active(true);
    EXPECT_EQ(engine::find_first<Recorder>(), under_off);
}

// One way of replacing the scene. Both ways have to give the same log, survivors and paths, so the
// test body knows nothing of how the load was made.
struct LoadCase {
    const char* name;
    // Replaces the active scene with "Track".
    std::function<void(engine::World&)> load;
};
// GoogleTest finds this through the argument's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const LoadCase& tc, std::ostream* os) {
    *os << tc.name;
}

class CoreScenesLoad : public CoreTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CoreScenesLoad, KeptObjectsSurviveOthersAreDestroyed) {
    world.scenes().set_source(track_source);
    auto scene = std::make_unique<engine::Scene>("Menu");
    Recorder* keep = add(*scene, "Keep");
    Recorder* kid = add(*scene, "Kid", &keep->game_object());
    Recorder* gone = add(*scene, "Gone");
    world.activate_scene(std::move(scene));
    // Runs start() and one update before the load, so neither shows up in the log checked
    // afterwards and the update count begins at 1.
    frames(1);
    // The refs turn false once their target is destroyed, which a raw pointer cannot show. They
    // must be taken while all three objects are still alive.
    engine::Ref<Recorder> keep_ref(keep), kid_ref(kid), gone_ref(gone);
    {
        engine::LogCapture capture;
        // Only roots are kept, so asking for the child keeps its root Keep, and Kid comes along as
        // part of that tree.
        engine::keep_across_loads(&kid->game_object());
        EXPECT_TRUE(capture.has(engine::LogLevel::Warning, "its root Keep is kept instead"));
    }
    take_log();

    GetParam().load(world);
    frames(1);
    EXPECT_EQ(world.active_scene().name(), "Track");
    // The old scene is torn down completely before the new one wakes. Keep and Kid log nothing, so
    // a move to the persistent scene neither disables nor wakes them again.
    EXPECT_EQ(take_log(), (Events{"Gone.on_disable", "Gone.on_destroy", "Start.awake",
                                  "Start.on_enable", "Start.start"}));
    EXPECT_TRUE(keep_ref && kid_ref);
    EXPECT_FALSE(gone_ref);
    // One update before the load and one after it: a kept object neither misses the loading frame
    // nor gets updated twice in it.
    EXPECT_EQ(keep->updates, 2);
    EXPECT_EQ(world.find_path("/persistent/Keep/Kid"), &kid->game_object());
    EXPECT_EQ(kid->game_object().path(), "/persistent/Keep/Kid");
    EXPECT_NE(world.find_path("/Start"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoreScenesLoad,
                         ::testing::Values(LoadCase{"ActivateScene",
                                                    [](engine::World& w) {
                                                        w.activate_scene(track_source("Track"));
                                                    }},
                                           // Applied at the start of the next frame.
                                           LoadCase{"DirectLoad",
                                                    [](engine::World& w) {
                                                        w.scenes().load_scene("Track");
                                                        // Right after the call the old scene must still be
                                                        // active, so code that asks for a load can finish
                                                        // its frame in the scene it started in.
                                                        EXPECT_EQ(w.active_scene().name(), "Menu");
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Single leaves the scene's root list while that list is being woken. Next and Last must still
// wake once each and in order, neither skipped nor repeated because the list became shorter.
TEST_F(CoreScenes, SingletonKeepingItselfInAwakeLeavesTheRestOfTheSceneInOrder) {
    auto scene = std::make_unique<engine::Scene>("S");
    Recorder* first = add(*scene, "First");
    Recorder* single = add(*scene, "Single");
    add(*scene, "Next");
    add(*scene, "Last");
    single->on["awake"] = [](Recorder& self) { engine::keep_across_loads(&self.game_object()); };
    world.activate_scene(std::move(scene));
    EXPECT_EQ(take_log(),
              (Events{"First.awake", "First.on_enable", "Single.awake", "Single.on_enable",
                      "Next.awake", "Next.on_enable", "Last.awake", "Last.on_enable"}));
    EXPECT_EQ(world.find_path("/persistent/Single"), &single->game_object());
    // Four roots were added and Single moved away, which leaves three.
    EXPECT_EQ(world.active_scene().roots().size(), 3u);
    EXPECT_EQ(first->game_object().scene(), &world.active_scene());
}

TEST_F(CoreScenes, DestroyedChildOfAKeptObjectIsGoneAfterALoadInTheSameFrame) {
    Recorder* keep = add_live("Keep");
    Recorder* kid = add_live("Kid", &keep->game_object());
    frames(1);
    // Kid's destruction, the keeping of its parent and the scene change all happen before another
    // frame runs. The destroyed child must not travel on with Keep as a leftover entry in its
    // child list.
    world.destroy(&kid->game_object());
    engine::keep_across_loads(&keep->game_object());
    world.activate_scene(track_source("Track"));
    frames(1);
    EXPECT_EQ(keep->game_object().child_count(), 0u);
    EXPECT_EQ(keep->game_object().find_child("Kid"), nullptr);
}

TEST_F(CoreScenes, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    world.scenes().set_source(track_source);
    Recorder* kept = add_live("Kept");
    engine::keep_across_loads(&kept->game_object());
    Recorder* old = add_live("Old");
    engine::Ref<Recorder> old_ref(old);

    auto load = world.scenes().load_scene_async("Track");
    // Must be cleared before the build completes, otherwise the new scene would take over and the
    // hold could not be observed.
    load->allow_scene_activation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        progress.push_back(load->progress());
    }
    // Each frame adds 0.3 until the third reaches 0.9, and frames four and five stay there.
    // Comparing vectors is exact, so progress() has to return these very float values and not a
    // sum with rounding error.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->is_done());
    EXPECT_TRUE(old_ref);
    take_log();

    // The swap happens in the next frame, but Start.start follows only one frame later. This
    // differs from a direct load, where awake, on_enable and start all fall in the same frame.
    load->allow_scene_activation = true;
    frames(1);
    EXPECT_TRUE(load->is_done());
    EXPECT_FALSE(load->failed());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.active_scene().name(), "Track");
    EXPECT_EQ(take_log(),
              (Events{"Old.on_disable", "Old.on_destroy", "Start.awake", "Start.on_enable"}));
    EXPECT_FALSE(old_ref);
    EXPECT_TRUE(kept->alive());
    frames(1);
    EXPECT_EQ(take_log(), (Events{"Start.start"}));
}

TEST_F(CoreScenes, FailedBackgroundBuildIsMarkedFailedAndKeepsTheScene) {
    world.scenes().set_source(track_source);
    Recorder* here = add_live("Here");
    engine::LogCapture capture;
    auto load = world.scenes().load_scene_async("Broken");
    frames(2);
    EXPECT_TRUE(load->failed());
    // A failed load also counts as done, so code waiting on is_done() does not hang but has to ask
    // failed() before relying on the new scene.
    EXPECT_TRUE(load->is_done());
    EXPECT_TRUE(capture.has(engine::LogLevel::Error, "background load of \"Broken\" failed"));
    EXPECT_TRUE(here->alive());
    EXPECT_EQ(world.active_scene().objects().size(), 1u);
}

TEST_F(CoreScenes, DirectLoadOfABadSceneKeepsTheCurrentOneWithAnError) {
    struct Case {
        const char* name;
        engine::SceneSource source;
        const char* error;
    };
    // The second case has no source at all, which must be reported with its own message. Both
    // cases end in the same "staying in" error.
    const Case cases[] = {{"unknown scene", track_source, "no scene named Nowhere"},
                          {"no content attached", nullptr, "no content is attached"}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        engine::World w;
        w.scenes().set_source(tc.source);
        auto scene = std::make_unique<engine::Scene>("Menu");
        Recorder* here = add(*scene, "Here");
        w.activate_scene(std::move(scene));
        // Opened before the request, so errors are caught whether the request or the following
        // tick logs them.
        engine::LogCapture capture;
        w.scenes().load_scene("Nowhere");
        w.tick(kFrame);
        EXPECT_TRUE(capture.has(engine::LogLevel::Error, tc.error));
        EXPECT_TRUE(capture.has(engine::LogLevel::Error,
                                "\"Nowhere\" was not loaded; staying in \"Menu\""));
        EXPECT_EQ(w.active_scene().name(), "Menu");
        EXPECT_TRUE(here->alive());
        // The frame with the failed load still runs to its end, so Here gets its normal update.
        EXPECT_EQ(here->updates, 1);
    }
}

}  // namespace
}  // namespace coretest
