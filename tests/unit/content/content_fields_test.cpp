// A good scene with every kind of field, read back through the reflection;
// references that point forward; the built scene is not live until the
// World takes it.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/unit/content/content_test_support.h"

namespace content_test {
namespace {

using engine::Value;

// Writes small scene files into the extra content root, builds them with the loader and compares
// the resulting components with what the JSON said. The text below feeds the first test, which
// reads fields by name through the reflection helpers or straight from the component, then runs
// the bindings. The second test sends a scene through a World to see when its components wake,
// using an event list that ProbeLife shares between tests and that is therefore cleared first. The
// last test covers null and empty values.
const char* kEveryKind = R"({"objects": [
  {"name": "Panel", "tag": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "ProbeAll", "enabled": false, "fields": {
      "flag": true, "count": -7, "speed": 2, "label": "Hi there", "size": [0.5, 1.5],
      "offset": [1, -2, 3.25], "tint": [0.1, 0.2, 0.3, 0.4], "mood": "Angry", "gear": 1,
      "other": "/Later/Inner", "target": "/Later#ProbeTarget", "sticker": "Star",
      "stats": {"speed": 120, "grip": 0.75, "notes": ["wet", "dry"]},
      "numbers": [1, 2, 2147483647, -2147483648],
      "others": ["/Later", null, ""],
      "targets": ["/Later", "/Later/Inner#ProbeTargetPlus"],
      "history": [{"speed": 1}, {"grip": 2.5, "notes": ["x"]}],
      "stickers": ["Moon", null],
      "moods": [5, "Calm"],
      "on_click": [{"target": "/Later#ProbeTarget", "op": "Ping"},
                   {"target": "/Later#ProbeTarget", "op": "SetLevel", "arg": 4},
                   {"target": "/Later/Inner#ProbeTargetPlus", "op": "Toggle", "arg": true}],
      "on_hold": {"target": "/Later#ProbeTarget", "op": "Say", "arg": "hello"},
      "doubled": 10}}]},
  {"name": "Later", "active": false, "components": [{"type": "ProbeTarget"}, {"type": "ProbePlain",
      "enabled": true, "fields": {"value": 3}}],
   "children": [{"name": "Inner", "components": [{"type": "ProbeTargetPlus"}]}]}
]})";

class ContentFields : public ContentTest {};

TEST_F(ContentFields, EveryFieldKindIsWrittenThroughTheReflection) {
    write_scene(extra(), "Every Kind", kEveryKind);
    engine::LogCapture log;
    // The loader is a temporary that is destroyed at the end of this statement, so the checks
    // below also need the scene to stand on its own without it.
    std::unique_ptr<engine::Scene> scene = loader()->build_scene("Every Kind");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
    EXPECT_EQ(scene->name(), "Every Kind");

    // The three lookups can fail, so the ASSERT after them has to pass before any of the pointers
    // is used.
    ProbeAll* p = component_at<ProbeAll>(*scene, "/Panel");
    engine::GameObject* later = scene->find_path("/Later");
    engine::GameObject* inner = scene->find_path("/Later/Inner");
    ASSERT_TRUE(p && later && inner);
    auto* target = later->get_component<ProbeTarget>();
    auto* plus = inner->get_component<ProbeTargetPlus>();

    EXPECT_EQ(read_field(*p, "flag"), Value(true));
    // "doubled", a property written after "count", sets it: file order.
    EXPECT_EQ(read_field(*p, "count"), Value(int32_t{5}));
    // The file writes 2 without a decimal point; the float field takes it and reads back as 2.0f.
    EXPECT_EQ(read_field(*p, "speed"), Value(2.0f));
    EXPECT_EQ(read_field(*p, "label"), Value(std::string("Hi there")));
    EXPECT_EQ(read_field(*p, "size"), Value(glm::vec2(0.5f, 1.5f)));
    EXPECT_EQ(read_field(*p, "offset"), Value(glm::vec3(1, -2, 3.25f)));
    EXPECT_EQ(read_field(*p, "tint"), Value(engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    // The mood is given by name and the gear as a number, and both read back as int32_t 1.
    EXPECT_EQ(read_field(*p, "mood"), Value(int32_t{1}));
    EXPECT_EQ(read_field(*p, "gear"), Value(int32_t{1}));
    EXPECT_EQ(read_field(*p, "other"), Value(inner));
    // The cast makes the Value hold a Component pointer, the form in which a component reference
    // is read back whatever its concrete type.
    EXPECT_EQ(read_field(*p, "target"), Value(static_cast<engine::Component*>(target)));
    EXPECT_EQ(read_field(*p, "sticker"),
              Value(engine::AssetLibrary::instance().find("sticker", "Star")));

    // A struct field has no single Value, so its members are read from the field's address plus
    // the type that describes them. This speed is an int32_t, unlike the float field of the same
    // name on the component.
    const engine::ValueType& stats = *field_info(*p, "stats").type;
    EXPECT_EQ(read_member(field_address(*p, "stats"), stats, "speed"), Value(int32_t{120}));
    EXPECT_EQ(read_member(field_address(*p, "stats"), stats, "grip"), Value(0.75f));
    EXPECT_EQ(p->stats.notes, (std::vector<std::string>{"wet", "dry"}));

    ASSERT_EQ(array_size(*p, "numbers"), 4u);
    EXPECT_EQ(read_element(*p, "numbers", 2), Value(int32_t{2147483647}));
    // The two ends of the int32_t range must survive the trip. The minimum is spelled as a
    // subtraction because 2147483648 does not fit an int, so the plain literal would take a wider
    // type before the minus applies.
    EXPECT_EQ(read_element(*p, "numbers", 3), Value(int32_t{-2147483647 - 1}));
    ASSERT_EQ(array_size(*p, "others"), 3u);
    EXPECT_EQ(read_element(*p, "others", 0), Value(later));
    // Both null and "" give a null reference but keep their slot, which is why the array has three
    // elements and not one.
    EXPECT_EQ(read_element(*p, "others", 1), Value(static_cast<engine::GameObject*>(nullptr)));
    EXPECT_EQ(read_element(*p, "others", 2), Value(static_cast<engine::GameObject*>(nullptr)));
    ASSERT_EQ(array_size(*p, "targets"), 2u);
    // The file says just "/Later" here, with no "#ProbeTarget": the component is then found from
    // the type the field expects.
    EXPECT_EQ(read_element(*p, "targets", 0), Value(static_cast<engine::Component*>(target)));
    EXPECT_EQ(read_element(*p, "targets", 1), Value(static_cast<engine::Component*>(plus)));
    ASSERT_EQ(p->history.size(), 2u);
    EXPECT_EQ(p->history[0].speed, 1);
    EXPECT_EQ(p->history[1].grip, 2.5f);
    EXPECT_EQ(p->history[1].notes, std::vector<std::string>{"x"});
    ASSERT_EQ(array_size(*p, "stickers"), 2u);
    EXPECT_EQ(read_element(*p, "stickers", 0),
              Value(engine::AssetLibrary::instance().find("sticker", "Moon")));
    EXPECT_EQ(read_element(*p, "stickers", 1), Value(static_cast<engine::Asset*>(nullptr)));
    // Names and numbers may be mixed in one enum array: 5 is the value of Sleepy, and "Calm" is
    // looked up by name.
    EXPECT_EQ(p->moods, (std::vector<Mood>{Mood::Sleepy, Mood::Calm}));
    EXPECT_EQ(read_field(*p, "doubled"), Value(int32_t{10}));

    // Bindings hold their target and argument, and run.
    ASSERT_EQ(p->on_click.size(), 3u);
    EXPECT_EQ(p->on_click[0].target.get(), target);
    EXPECT_EQ(p->on_click[1].arg, engine::OpArg(int32_t{4}));
    // Running the three bindings once gives one ping, level 4 and the toggle, which the checks
    // below read from the targets. They work although no World has taken this scene.
    for (const engine::OpBinding& b : p->on_click) EXPECT_TRUE(b.invoke());
    EXPECT_TRUE(p->on_hold.invoke());
    EXPECT_EQ(target->pings, 1);
    EXPECT_EQ(target->level, 4);
    EXPECT_TRUE(plus->toggled);
    EXPECT_EQ(target->said, "hello");

    // Object keys.
    engine::GameObject* panel = scene->find_path("/Panel");
    EXPECT_EQ(panel->tag(), "UI");
    // The file gives Later no tag, so this is the default.
    EXPECT_EQ(later->tag(), "Untagged");
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(later->get_component<ProbePlain>() != nullptr);
    EXPECT_FALSE(later->active_self());
    // Inner is active itself but sits under the inactive Later, so the two queries must differ.
    EXPECT_TRUE(inner->active_self());
    EXPECT_FALSE(inner->active_in_hierarchy());
    EXPECT_EQ(panel->transform().local_position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(panel->transform().local_scale(), glm::vec3(2, 2, 2));
    const glm::quat expected = engine::quat_from_euler_degrees(glm::vec3(0, 90, 0));
    // The dot product of two unit quaternions is 1 when they are equal, which allows for rounding
    // in a way that comparing components exactly would not.
    EXPECT_NEAR(glm::dot(panel->transform().local_rotation(), expected), 1.0f, 1e-5f);

    // Creation order is file order, depth first.
    std::vector<std::string> order;
    for (const auto& o : scene->objects()) order.push_back(o->path());
    EXPECT_EQ(order, (std::vector<std::string>{"/Panel", "/Later", "/Later/Inner"}));
}

TEST_F(ContentFields, TheSceneIsBuiltAsleepAndWakesWithItsFieldsInFileOrder) {
    // The list is static and may still hold events from an earlier test in the same process.
    ProbeLife::events().clear();
    write_scene(extra(), "Life", R"({"objects": [
      {"name": "First", "components": [{"type": "ProbeLife", "fields": {"value": 1, "partner": "/Second"}}]},
      {"name": "Second", "components": [{"type": "ProbeLife", "fields": {"value": 2, "partner": "/First"}}]}]})");
    // Declared before the World so that it is destroyed after it, and kept in a variable because
    // the World asks its source for scenes further down.
    std::unique_ptr<engine::ContentLoader> content = loader();
    engine::World world;
    world.scenes().set_source(content->source());
    // Building alone must not wake anything: this copy stays in the local pointer and is never
    // handed to the World.
    std::unique_ptr<engine::Scene> scene = world.scenes().build("Life");
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->live());
    EXPECT_TRUE(ProbeLife::events().empty());

    world.scenes().load_scene("Life");
    world.tick(1.0 / 60);
    EXPECT_EQ(world.active_scene().name(), "Life");
    // First already sees its partner in awake although Second comes later in the file, so
    // references are resolved before the first awake. Each object is woken and enabled before the
    // next one starts, and the unused copy adds no events.
    EXPECT_EQ(ProbeLife::events(),
              (std::vector<std::string>{"First.awake value=1 partner=Second", "First.enable",
                                        "Second.awake value=2 partner=First", "Second.enable"}));
}

TEST_F(ContentFields, NullAndEmptyClearReferencesAndAssets) {
    write_scene(extra(), "Nulls", R"({"objects": [{"name": "A", "components": [{"type": "ProbeAll",
      "fields": {"other": null, "target": "", "sticker": "", "on_click": []}}]}]})");
    std::unique_ptr<engine::Scene> scene = loader()->build_scene("Nulls");
    ASSERT_NE(scene, nullptr);
    ProbeAll* p = component_at<ProbeAll>(*scene, "/A");
    // The reference fields are handles that convert to false when empty, while the sticker is a
    // plain pointer.
    EXPECT_FALSE(p->other);
    EXPECT_FALSE(p->target);
    EXPECT_EQ(p->sticker, nullptr);
    EXPECT_TRUE(p->on_click.empty());
}

}  // namespace
}  // namespace content_test
