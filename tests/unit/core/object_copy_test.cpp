/*
 * Tests copy_tree, which builds a separate tree from the active parts of a source and the
 * components a filter accepts. One test sets up a car with a part to keep beside parts that must
 * drop out, then checks the copy's position, field values and independence from the source. The
 * other covers sources that leave nothing to copy.
 */
#include "engine/core/object_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/type_registry.h"
#include "tests/unit/core/core_fixture.h"

namespace coretest {
namespace {

// What a copy keeps: plain fields, a list and a reference elsewhere.
class Look : public engine::Behaviour {
    ENGINE_COMPONENT(Look, engine::Behaviour)
    static void describe(engine::TypeInfo<Look>& t) {
        t.field("label", &Look::label);
        t.field("sizes", &Look::sizes);
        t.field("other", &Look::other);
    }

  public:
    std::string label;
    std::vector<float> sizes;
    engine::Ref<engine::GameObject> other;
};

// The filter handed to copy_tree. It is asked about a class, not an instance, so it cannot tell a
// disabled Look from an enabled one.
bool is_look(const engine::ClassInfo& type) {
    return type.is_a(engine::class_of<Look>());
}

using ObjectCopy = CoreTest;

// A car-like tree: a body with a look and behaviour beside it, a hidden
// part, and an empty holder of things that are not looks.
TEST_F(ObjectCopy, KeepsTheLooksOfWhatIsShownAtItsPlaceInTheWorld) {
    engine::GameObject* elsewhere = world.create_object("Elsewhere");
    engine::GameObject* car = world.create_object("Car");
    car->transform().set_position({10, 0, -4});
    // The turn makes the position check on the body meaningful: a copy that lost it would put the
    // body at (10, 0.5, -3).
    car->transform().set_euler_angles({0, 90, 0});
    add_live("Driver", car);
    engine::GameObject* body = world.create_object("Body", car);
    body->set_tag("Paint");
    body->transform().set_local_position({0, 0.5f, 1});
    Look* look = body->add_component<Look>();
    look->label = "red";
    look->sizes = {1, 2.5f};
    look->other = elsewhere;
    body->add_component<Recorder>();
    engine::GameObject* hidden = world.create_object("Hidden", car);
    hidden->add_component<Look>();
    hidden->set_active(false);
    world.create_object("Views", car)->add_component<Recorder>();
    // Disabling the component, unlike deactivating its object, does not drop it from the copy; the
    // disabled state is carried over.
    look->set_enabled(false);

    engine::GameObject* copy = engine::copy_tree(*car, nullptr, is_look);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_NEAR(glm::length(copy->transform().position() - glm::vec3(10, 0, -4)), 0, 1e-5);
    ASSERT_EQ(copy->child_count(), 1u) << "hidden parts and empty holders are left out";
    EXPECT_TRUE(copy->components().empty());
    const engine::GameObject* copied_body = copy->child(0);
    EXPECT_EQ(copied_body->name(), "Body");
    EXPECT_EQ(copied_body->tag(), "Paint");
    EXPECT_NEAR(glm::length(copied_body->transform().position() - body->transform().position()), 0,
                1e-5);
    ASSERT_EQ(copied_body->components().size(), 1u);
    const Look* kept = copied_body->get_component<Look>();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, look);
    EXPECT_EQ(kept->label, "red");
    EXPECT_EQ(kept->sizes, (std::vector<float>{1, 2.5f}));
    // The reference points outside the copied tree, so it keeps its target.
    EXPECT_EQ(kept->other.get(), elsewhere);
    EXPECT_FALSE(kept->enabled());

    // The copy stays when the source goes.
    car->set_active(false);
    EXPECT_TRUE(copied_body->active_in_hierarchy());
}

// copy_tree returns null rather than an empty root, both when the source itself is inactive and
// when the filter accepts nothing, so callers must check the result.
TEST_F(ObjectCopy, NothingShownIsNothingCopied) {
    engine::GameObject* car = world.create_object("Car");
    world.create_object("Body", car)->add_component<Look>();
    car->set_active(false);
    EXPECT_EQ(engine::copy_tree(*car, nullptr, is_look), nullptr);
    // Shown again, so that the rejecting filter is the only reason left for a null result.
    car->set_active(true);
    EXPECT_EQ(engine::copy_tree(*car, nullptr, [](const engine::ClassInfo&) { return false; }),
              nullptr);
}

}  // namespace
}  // namespace coretest
