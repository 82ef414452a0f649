// Prefabs: overrides of the root, merged and added children, references
// inside a prefab rewritten to each placed copy, prefabs within prefabs,
// and placing prefabs at run time.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "tests/unit/content/content_test_support.h"

namespace content_test {
namespace {

// A crate whose root points at its own lid and rim; "/" is the crate itself.
const char* kCrate = R"({"name": "Crate", "tag": "Crate",
  "components": [{"type": "ProbeAll", "fields": {
      "count": 1, "label": "crate", "other": "/Lid", "target": "/Lid#ProbeTarget",
      "others": ["/", "/Body/Rim"],
      "on_click": [{"target": "/Lid#ProbeTarget", "op": "Ping"}]}}],
  "children": [
    {"name": "Lid", "components": [{"type": "ProbeTarget", "fields": {"level": 1}}]},
    {"name": "Body", "position": [0, 1, 0], "children": [{"name": "Rim"}]}]})";

// Puts the crate prefab in the extra root before each test, so that a scene or another prefab can
// place it by name. GoogleTest makes a new fixture object per test, so no test sees prefabs
// another one wrote through this class.
class ContentPrefabs : public ContentTest {
  protected:
    // GoogleTest calls just the most derived SetUp, so the base version has to be called here, and
    // it runs before the first file is written.
    void SetUp() override {
        ContentTest::SetUp();
        write_prefab(extra(), "crate", kCrate);
    }
};

TEST_F(ContentPrefabs, OverridesMergeIntoThePrefabAndReferencesFollowEachCopy) {
    // Three copies of one crate: the first overrides its root, its lid and its rim and adds a
    // component and a child, the second changes just the name, and the third changes nothing. The
    // Manager stands before them in the file, so its references point forward into prefabs that
    // are still to be placed.
    write_scene(extra(), "Yard", R"({"objects": [
      {"name": "Manager", "components": [{"type": "ProbeAll", "fields": {
          "other": "/Stack/CrateB/Body/Rim", "target": "/Stack/CrateA/Lid#ProbeTarget"}}]},
      {"name": "Stack", "children": [
        {"prefab": "crate", "name": "CrateA", "position": [1, 2, 3], "tag": "Box", "active": false,
         "components": [{"type": "ProbeAll", "enabled": false, "fields": {"label": "a", "sticker": "Star"}},
                        {"type": "ProbePlain", "fields": {"value": 9}}],
         "children": [{"name": "Lid", "active": false,
                       "components": [{"type": "ProbeTarget", "fields": {"level": 7}}]},
                      {"name": "Body", "children": [{"name": "Rim", "scale": [3, 3, 3]}]},
                      {"name": "Extra"}]},
        {"prefab": "crate", "name": "CrateB"},
        {"prefab": "crate"}]}]})");
    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene = loader()->build_scene("Yard");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());

    engine::GameObject* a = scene->find_path("/Stack/CrateA");
    engine::GameObject* b = scene->find_path("/Stack/CrateB");
    ASSERT_TRUE(a && b);
    // Root overrides; the prefab's own name stays when none is given.
    EXPECT_EQ(a->transform().local_position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(a->tag(), "Box");
    // The override turns off the crate's root, while references into it are still expected to
    // resolve further down.
    EXPECT_FALSE(a->active_self());
    EXPECT_EQ(b->tag(), "Crate");
    EXPECT_TRUE(b->active_self());
    EXPECT_NE(scene->find_path("/Stack/Crate"), nullptr);

    // The root's ProbeAll: overridden fields, the prefab's others kept; one
    // component of each type, plus the added one.
    auto* pa = a->get_component<ProbeAll>();
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(a->get_components<ProbeAll>().size(), 1u);
    // Fields merge one by one: the label comes from the scene, the count from the prefab, and the
    // sticker is set although the prefab never mentions it.
    EXPECT_EQ(pa->label, "a");
    EXPECT_EQ(pa->count, 1);
    EXPECT_NE(pa->sticker, nullptr);
    EXPECT_FALSE(pa->enabled());
    // The prefab has no ProbePlain, so this entry adds a component where the ProbeAll entry
    // changed an existing one.
    ASSERT_NE(a->get_component<ProbePlain>(), nullptr);
    EXPECT_EQ(a->get_component<ProbePlain>()->value, 9);

    // Merged children, recursively, and an added one, in order.
    engine::GameObject* lid_a = scene->find_path("/Stack/CrateA/Lid");
    ASSERT_NE(lid_a, nullptr);
    EXPECT_FALSE(lid_a->active_self());
    // The child entry named Lid is matched to the prefab's lid by name, and its ProbeTarget by
    // type. The level goes from 1 to 7 on the existing component and no second one appears.
    EXPECT_EQ(lid_a->get_components<ProbeTarget>().size(), 1u);
    EXPECT_EQ(lid_a->get_component<ProbeTarget>()->level, 7);
    // The scene mentions Body just to reach the Rim inside it, so the position set in the prefab
    // has to stay.
    EXPECT_EQ(scene->find_path("/Stack/CrateA/Body")->transform().local_position(),
              glm::vec3(0, 1, 0));
    EXPECT_EQ(scene->find_path("/Stack/CrateA/Body/Rim")->transform().local_scale(), glm::vec3(3));
    // Lid and Body merge into the prefab's two children and Extra is appended after them, which
    // makes three and puts Extra at index 2.
    ASSERT_EQ(a->child_count(), 3u);
    EXPECT_EQ(a->child(2)->name(), "Extra");

    // References inside the prefab point into their own copy.
    auto* pb = b->get_component<ProbeAll>();
    engine::GameObject* lid_b = scene->find_path("/Stack/CrateB/Lid");
    // Both copies were written with the same "/Lid", and each must find its own lid and not the
    // first one in the scene.
    EXPECT_EQ(pa->other.get(), lid_a);
    EXPECT_EQ(pb->other.get(), lid_b);
    EXPECT_EQ(pa->target.get(), lid_a->get_component<ProbeTarget>());
    EXPECT_EQ(pb->target.get(), lid_b->get_component<ProbeTarget>());
    ASSERT_EQ(pb->others.size(), 2u);
    // Inside a prefab "/" means the root of the placed copy, here CrateB, and not the root of the
    // scene.
    EXPECT_EQ(pb->others[0].get(), b);
    EXPECT_EQ(pb->others[1].get(), scene->find_path("/Stack/CrateB/Body/Rim"));
    ASSERT_EQ(pb->on_click.size(), 1u);
    EXPECT_EQ(pb->on_click[0].target.get(), lid_b->get_component<ProbeTarget>());
    // CrateA raised its lid to level 7. The prefab's value of 1 here shows that an override stays
    // with the copy it was written for.
    EXPECT_EQ(lid_b->get_component<ProbeTarget>()->level, 1);

    // Scene references reach into placed prefabs.
    auto* manager = component_at<ProbeAll>(*scene, "/Manager");
    // Paths written in the scene itself start at the scene's root, so they spell out the whole way
    // through Stack and the crate's name.
    EXPECT_EQ(manager->other.get(), scene->find_path("/Stack/CrateB/Body/Rim"));
    EXPECT_EQ(manager->target.get(), lid_a->get_component<ProbeTarget>());
}

TEST_F(ContentPrefabs, PrefabsWithinPrefabsKeepTheirOwnReferenceRoots) {
    // The truck's override on its cargo is relative to the truck; the
    // crate's own references stay relative to the crate.
    write_prefab(extra(), "truck", R"({"name": "Truck", "children": [
      {"name": "Cab"},
      {"prefab": "crate", "name": "Cargo", "components": [{"type": "ProbeAll", "fields": {"others": ["/Cab", "/Cargo/Lid"]}}]}]})");
    // A variant: a prefab whose root is a placed prefab.
    write_prefab(extra(), "red_crate", R"({"prefab": "crate", "name": "RedCrate",
      "components": [{"type": "ProbeAll", "fields": {"tint": [1, 0, 0, 1], "numbers": [1]}}],
      "children": [{"name": "Lid", "components": [{"type": "ProbePlain", "fields": {"value": 2}}]}]})");
    // The lid of Red is put together from three layers: the crate, the red_crate variant and this
    // scene.
    write_scene(extra(), "Road", R"({"objects": [
      {"prefab": "truck", "name": "T1"},
      {"prefab": "red_crate", "name": "Red", "children": [{"name": "Lid", "tag": "RedLid"}]}]})");
    std::unique_ptr<engine::Scene> scene = loader()->build_scene("Road");
    ASSERT_NE(scene, nullptr);

    auto* cargo = component_at<ProbeAll>(*scene, "/T1/Cargo");
    ASSERT_NE(cargo, nullptr);
    // An array in an override replaces the prefab's array: two entries from the truck, not four
    // together with the crate's own two.
    ASSERT_EQ(cargo->others.size(), 2u);
    // Written as "/Cab" in the truck, so it starts at the placed truck T1 even though the field
    // sits on the crate inside it.
    EXPECT_EQ(cargo->others[0].get(), scene->find_path("/T1/Cab"));
    EXPECT_EQ(cargo->others[1].get(), scene->find_path("/T1/Cargo/Lid"));
    // This field was not overridden, so the crate's "/Lid" still starts at the crate, now called
    // Cargo.
    EXPECT_EQ(cargo->other.get(), scene->find_path("/T1/Cargo/Lid"));

    engine::GameObject* red = scene->find_path("/Red");
    auto* rp = red->get_component<ProbeAll>();
    // The tint comes from the variant and the count from the crate beneath it, so both layers
    // reach the same component.
    EXPECT_EQ(rp->tint, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(rp->count, 1);
    // The crate's root is renamed twice, to RedCrate and then to Red. References count from the
    // placed root and not from a name, so they still resolve.
    EXPECT_EQ(rp->other.get(), scene->find_path("/Red/Lid"));
    engine::GameObject* red_lid = scene->find_path("/Red/Lid");
    // One check for each layer: the tag from the scene, the ProbePlain from the variant and the
    // ProbeTarget from the crate.
    EXPECT_EQ(red_lid->tag(), "RedLid");
    EXPECT_EQ(red_lid->get_component<ProbePlain>()->value, 2);
    EXPECT_NE(red_lid->get_component<ProbeTarget>(), nullptr);
}

TEST_F(ContentPrefabs, TwoScenesWithTheSamePrefabGetIndependentObjects) {
    write_scene(extra(), "One", R"({"objects": [{"prefab": "crate", "name": "C", "components": [
      {"type": "ProbeAll", "fields": {"numbers": [1, 2]}}]}]})");
    write_scene(extra(), "Two", R"({"objects": [{"prefab": "crate", "name": "C"}]})");
    // Both scenes come from the same loader, so whatever it keeps of the crate must not pick up
    // the numbers that scene One adds.
    std::unique_ptr<engine::ContentLoader> content = loader();
    std::unique_ptr<engine::Scene> one = content->build_scene("One");
    std::unique_ptr<engine::Scene> two = content->build_scene("Two");
    ASSERT_TRUE(one && two);
    auto* p1 = component_at<ProbeAll>(*one, "/C");
    auto* p2 = component_at<ProbeAll>(*two, "/C");
    ASSERT_TRUE(p1 && p2);
    EXPECT_NE(p1, p2);
    EXPECT_EQ(p1->numbers.size(), 2u);
    EXPECT_TRUE(p2->numbers.empty());
    EXPECT_EQ(p1->other.get(), one->find_path("/C/Lid"));
    EXPECT_EQ(p2->other.get(), two->find_path("/C/Lid"));
    // A write to one copy must not show in the other.
    p1->label = "changed";
    EXPECT_EQ(p2->label, "crate");
    // With the first scene destroyed, the second must still hold its own objects and a valid
    // reference.
    one.reset();
    EXPECT_EQ(p2->other.get(), two->find_path("/C/Lid"));
}

TEST_F(ContentPrefabs, PlacedAtRunTimeTheTreeWakesCompleteUnderItsParent) {
    // The event list is shared by the tests, and the exact comparison below needs it to start
    // empty.
    ProbeLife::events().clear();
    write_prefab(extra(), "pair", R"({"name": "Pair", "children": [
      {"name": "Left", "components": [{"type": "ProbeLife", "fields": {"value": 1, "partner": "/Right"}}]},
      {"name": "Right", "components": [{"type": "ProbeLife", "fields": {"value": 2, "partner": "/Left"}}]}]})");
    std::unique_ptr<engine::ContentLoader> content = loader();
    engine::World world;
    // The scene has to be live in a World first, since the prefab is expected to wake as soon as
    // it is placed.
    world.activate_scene(std::make_unique<engine::Scene>("Live"));
    engine::Scene& live = world.active_scene();
    engine::GameObject* holder = live.create_object("Holder");

    engine::GameObject* first = content->instantiate_prefab("pair", live, holder);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), holder);
    EXPECT_TRUE(first->active_in_hierarchy());
    // No tick has run yet, so the waking happened inside the call. Left already knows Right in its
    // awake, which means the whole tree was built and its references resolved before the first
    // component woke.
    EXPECT_EQ(ProbeLife::events(),
              (std::vector<std::string>{"Left.awake value=1 partner=Right", "Left.enable",
                                        "Right.awake value=2 partner=Left", "Right.enable"}));

    // A null parent places the prefab at the top level of the scene.
    engine::GameObject* second = content->instantiate_prefab("pair", live, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->parent(), nullptr);
    auto* left2 = second->find_child("Left")->get_component<ProbeLife>();
    // With two pairs in one scene, each Left must point to the Right beside it and not to the one
    // of the other pair.
    EXPECT_EQ(left2->partner.get(), second->find_child("Right"));
    EXPECT_EQ(first->find_child("Left")->get_component<ProbeLife>()->partner.get(),
              first->find_child("Right"));
    world.tick(1.0 / 60);
    // Awake and enable came with the placing; the start is checked after a tick.
    EXPECT_TRUE(left2->started());
}

TEST_F(ContentPrefabs, ABrokenPrefabAtRunTimeLeavesNothingBehind) {
    // The first child is fine and the second holds a reference to nothing, so the failure comes
    // with a valid part already in the tree.
    write_prefab(extra(), "broken", R"({"name": "Broken", "children": [
      {"name": "Fine", "components": [{"type": "ProbeLife"}]},
      {"name": "Bad", "components": [{"type": "ProbeLife", "fields": {"partner": "/Nowhere"}}]}]})");
    std::unique_ptr<engine::ContentLoader> content = loader();
    engine::World world;
    world.activate_scene(std::make_unique<engine::Scene>("Live"));
    ProbeLife::events().clear();
    // Counted before the attempts, in the scene and in the World, so that a leftover object or
    // component would show in either number.
    const size_t objects = world.active_scene().objects().size();
    const size_t components = world.components().size();

    engine::LogCapture log;
    EXPECT_EQ(content->instantiate_prefab("broken", world.active_scene()), nullptr);
    EXPECT_EQ(content->instantiate_prefab("absent", world.active_scene()), nullptr);
    // The first path counts from the prefab's root, as its file writes it. An unknown name has no
    // file to blame, so that message gives just the name.
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              (std::vector<std::string>{
                  prefab_file("broken") + ": /Bad#ProbeLife.partner: no object at /Nowhere",
                  "cannot place the prefab: unknown prefab \"absent\""}));
    EXPECT_EQ(world.active_scene().objects().size(), objects);
    EXPECT_EQ(world.components().size(), components);
    // Fine was valid on its own, yet it must not wake, because a prefab is placed whole or not at
    // all.
    EXPECT_TRUE(ProbeLife::events().empty());
}

TEST_F(ContentPrefabs, AParentFromAnotherSceneIsRefused) {
    std::unique_ptr<engine::ContentLoader> content = loader();
    engine::Scene mine("Mine");
    engine::Scene other("Other");
    // The object exists and is usable, but it belongs to the other scene; hanging a prefab under
    // it would tie together two trees with separate owners.
    engine::GameObject* stranger = other.create_object("Stranger");
    engine::LogCapture log;
    EXPECT_EQ(content->instantiate_prefab("crate", mine, stranger), nullptr);
    EXPECT_EQ(log.texts(engine::LogLevel::Error),
              std::vector<std::string>{"prefab \"crate\": the parent Stranger is not a live object "
                                       "of scene \"Mine\""});
    // The refusal must leave no part of the crate behind in the scene that was asked to take it.
    EXPECT_TRUE(mine.objects().empty());
}

}  // namespace
}  // namespace content_test
