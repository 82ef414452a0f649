// The final state's hash: the same for the same bodies, store and scene
// whatever order things were made in, and moved by any change of them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "app/state_hash.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

namespace {

// The rotation defaults to the identity, w first, so the bodies listed below give just a name and
// a position.
struct Body {
    std::string name;
    glm::vec3 position;
    glm::quat rotation{1, 0, 0, 0};
};

// A world of bodies in a scene named "Driving", made in the order given.
class StateHashWorld {
  public:
    // Each body becomes a root object with a RigidBody, which is why the cases below can find it
    // as "/Car" or "/Crate".
    explicit StateHashWorld(const std::vector<Body>& bodies) {
        world.activate_scene(std::make_unique<engine::Scene>("Driving"));
        for (const Body& b : bodies) {
            engine::GameObject* o = world.create_object(b.name);
            o->transform().set_position(b.position);
            o->transform().set_rotation(b.rotation);
            o->add_component<engine::RigidBody>()->set_use_gravity(false);
        }
    }
    uint64_t hash(const engine::PrefsData& store) { return cargame::StateHash::of(world, store); }

    // Public so that the cases below can alter the world between building it and hashing it.
    engine::World world;
};

const std::vector<Body> kBodies = {{"Car", {1.5f, 0.25f, -3}}, {"Crate", {0, 0.5f, 2}}};
const engine::PrefsData kStore = {{"UnlockLevel_Driving_car", 1}, {"PlayerName", "Ann"}};

// The second world makes the same two bodies in reverse, so a hash that simply followed creation
// order would differ. The hex form is 16 digits long: 64 bits at four bits a digit.
TEST(StateHash, TheSameStateHashesTheSameWhateverTheOrderOfMaking) {
    StateHashWorld one(kBodies);
    StateHashWorld other({kBodies[1], kBodies[0]});
    EXPECT_EQ(one.hash(kStore), other.hash(kStore));
    EXPECT_EQ(cargame::StateHash::hex(one.hash(kStore)).size(), 16u);
}

// 0.0f and -0.0f compare equal but differ in their sign bit, so hashing the raw bytes would tell
// apart two poses that are the same.
TEST(StateHash, NegativeZeroCountsAsZero) {
    StateHashWorld plus({{"Car", {0.0f, 1, 0.0f}}});
    StateHashWorld minus({{"Car", {-0.0f, 1, -0.0f}}});
    EXPECT_EQ(plus.hash(kStore), minus.hash(kStore));
}

// The expected hash is taken once from an untouched world. Each case then changes one thing in a
// fresh world and store, so no change can hide or add to another.
TEST(StateHash, AnyChangeOfPoseStoreOrSceneChangesIt) {
    StateHashWorld base(kBodies);
    const uint64_t expected = base.hash(kStore);
    struct Case {
        const char* what;
        std::function<void(StateHashWorld&, engine::PrefsData&)> change;
    };
    const Case cases[] = {
        {"a body moved by one float step",
         [](StateHashWorld& w, engine::PrefsData&) {
             engine::GameObject* car = w.world.find_path("/Car");
             glm::vec3 p = car->transform().position();
             // The smallest possible move: from 1.5 to the next float up, about 0.00000012 more.
             // The 10 only gives the direction. A hash over rounded positions would miss this.
             p.x = std::nextafter(p.x, 10.0f);
             car->transform().set_position(p);
         }},
        {"a body turned",
         [](StateHashWorld& w, engine::PrefsData&) {
             // A hundredth of a radian about the vertical axis, a little over half a degree, with
             // the position left alone.
             w.world.find_path("/Crate")->transform().set_rotation(
                 glm::angleAxis(0.01f, glm::vec3(0, 1, 0)));
         }},
        {"a body renamed",
         [](StateHashWorld& w, engine::PrefsData&) {
             // Pose and components stay the same, so the name itself has to count.
             w.world.find_path("/Crate")->set_name("Box");
         }},
        {"a body more",
         [](StateHashWorld& w, engine::PrefsData&) {
             w.world.create_object("Cone")->add_component<engine::RigidBody>();
         }},
        {"a stored number changed",
         [](StateHashWorld&, engine::PrefsData& s) { s["UnlockLevel_Driving_car"] = 2; }},
        {"a stored number held as a text",
         [](StateHashWorld&, engine::PrefsData& s) { s["UnlockLevel_Driving_car"] = "1"; }},
        {"a stored key more", [](StateHashWorld&, engine::PrefsData& s) { s["UserMoney"] = 0; }},
        {"another scene",
         [](StateHashWorld& w, engine::PrefsData&) {
             // The same bodies are made again under the new scene, so that their absence cannot be
             // what changes the hash and the scene's name is put to the test.
             w.world.activate_scene(std::make_unique<engine::Scene>("City"));
             for (const Body& b : kBodies) {
                 engine::GameObject* o = w.world.create_object(b.name);
                 o->transform().set_position(b.position);
                 o->add_component<engine::RigidBody>();
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StateHashWorld changed(kBodies);
        engine::PrefsData store = kStore;
        c.change(changed, store);
        // The store cases show that type and presence count as well as value: the text "1" differs
        // from the number 1, and a key holding 0 differs from no key.
        EXPECT_NE(changed.hash(store), expected);
    }
}

}  // namespace
