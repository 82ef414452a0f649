// The way stays drivable in every town the player drives through (the city
// levels, free roam, the training ground): each street that leads out of
// town ends at a fence the car cannot pass; the way back is offered once the
// car has been stuck, on its roof or off the roads for a few seconds, and
// its button sets the car down on the nearest lane facing the way to the
// next zone, clear of what stands there; the guide arrow never turns back to
// a checkpoint left behind.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/back_button.h"
#include "engine/physics/rigid_body.h"
#include "game/modes/RoadNetwork.h"
#include "game/modes/RouteGuide.h"
#include "game/modes/WayBack.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/support/game_scene.h"

namespace {

constexpr const char* kButton = "/Canvas/HUD/Recover";

constexpr auto* ground = &RoadNetwork::ground;

class WayTest : public gametest::GameScene {
  protected:
    // The scene with car 0 on the stored level, once the car is in play
    // (after the driving school's cut-scene).
    void open(const std::string& scene, int level = 0) {
        prefs().set_int(PrefKeys::CurrentLevelDriving_car, level);
        prefs().set_int("CurrentLevelDrivingSchholMode", level);
        PlayerSelectionController::currentPlayer = 0;
        load(scene);
        ASSERT_TRUE(run_until([] { return car() != nullptr; }, 15)) << scene << errors();
        roads = engine::find_first<RoadNetwork>();
        ASSERT_NE(roads, nullptr) << scene << " has no road network";
    }

    static vehicle::VehicleController* car() { return vehicle::VehicleController::active_player(); }

    // The car put down at rest at (x, z), turned `heading` degrees from +z
    // and rolled `roll` degrees about its length.
    static void put(glm::vec2 at, float heading, float roll = 0) {
        engine::Transform& t = car()->game_object().transform();
        t.set_position(glm::vec3(at.x, roll == 0 ? 0.45f : 1.6f, at.y));
        t.set_euler_angles(glm::vec3(0, heading, roll));
        auto* body = car()->get_component<engine::RigidBody>();
        body->set_velocity(glm::vec3(0));
        body->set_angular_velocity(glm::vec3(0));
        car()->release_inputs();
    }

    static float heading_of(glm::vec2 direction) {
        return glm::degrees(std::atan2(direction.x, direction.y));
    }

    // The car stands on a lane: half a lane right of a street's centre line,
    // along the street, upright and still.
    void expect_on_a_lane() {
        const glm::vec3 at = car()->transform().position();
        const glm::vec3 ahead = car()->transform().forward();
        const std::optional<StreetPoint> street = roads->nearest(ground(at));
        ASSERT_TRUE(street.has_value());
        EXPECT_NEAR(street->distance, roads->lane_offset, 0.1f);
        EXPECT_GT(std::abs(glm::dot(glm::normalize(ground(ahead)), street->along)), 0.999f);
        const glm::vec2 forward = glm::normalize(ground(ahead));
        const glm::vec2 right(forward.y, -forward.x);
        EXPECT_GT(glm::dot(ground(at) - street->at, right), 0) << "in the lane on the left";
        EXPECT_GT(car()->transform().up().y, 0.999f);
        EXPECT_LT(car()->speed(), 0.5f);
    }

    // The car faces the guide's target along its street.
    void expect_facing_the_route() {
        const RouteGuide* guide = engine::find_first<RouteGuide>();
        ASSERT_NE(guide, nullptr);
        ASSERT_NE(guide->target(), nullptr);
        const glm::vec3 to_goal =
            guide->target()->transform().position() - car()->transform().position();
        EXPECT_GT(glm::dot(ground(to_goal), ground(car()->transform().forward())), 0);
    }

    RoadNetwork* roads = nullptr;
};

// ---- the edges ----

struct Town {
    const char* scene;
    int streets;  // the ends of these many streets are driven at
};

void PrintTo(const Town& town, std::ostream* out) {
    *out << town.scene;
}

class TownEdge : public WayTest, public ::testing::WithParamInterface<Town> {};

// At the end of every street, full throttle out of town along the lane, from
// far enough back to reach the top speed: the fence there holds the car on
// the road.
TEST_P(TownEdge, EveryStreetEndsWhereTheCarStaysOnTheRoads) {
    ASSERT_NO_FATAL_FAILURE(open(GetParam().scene));
    ASSERT_EQ(static_cast<int>(roads->streets.size()), GetParam().streets);
    for (size_t k = 0; k < roads->streets.size(); ++k)
        for (const bool forwards : {true, false}) {
            const Street& s = roads->streets[k];
            const glm::vec2 end = ground(forwards ? s.to : s.from);
            const glm::vec2 out = glm::normalize(end - ground(forwards ? s.from : s.to));
            const glm::vec2 right(out.y, -out.x);
            SCOPED_TRACE("street " + std::to_string(k) + " towards " + std::to_string(end.x) +
                         ", " + std::to_string(end.y));
            put(end - out * 120.0f + right * roads->lane_offset, heading_of(out));
            car()->set_throttle(1);
            run(12);
            const glm::vec3 at = car()->transform().position();
            EXPECT_TRUE(roads->on_roads(ground(at)))
                << "the car got out to " << at.x << ", " << at.z;
            EXPECT_GT(at.y, -1) << "the car fell off the world";
        }
}

INSTANTIATE_TEST_SUITE_P(EveryTown, TownEdge,
                         ::testing::Values(Town{"Driving", 8}, Town{"Free", 14},
                                           Town{"Driving School", 8}),
                         [](const testing::TestParamInfo<Town>& info) {
                             std::string name = info.param.scene;
                             std::erase(name, ' ');
                             return name;
                         });

// The car park has no way back: its hedge closes it. Full throttle along
// its service lane and an aisle towards each side stops at the hedge.
TEST_F(WayTest, TheCarParkIsClosedByItsHedge) {
    PlayerSelectionController::currentPlayer = 0;
    load("Parking");
    ASSERT_NE(car(), nullptr);
    EXPECT_EQ(engine::find_first<WayBack>(), nullptr);
    const struct {
        glm::vec2 at;
        float heading;
    } drives[] = {{{0, -20.45f}, 270}, {{0, -20.45f}, 90}, {{-41, 0}, 0}, {{-41, 0}, 180}};
    for (const auto& drive : drives) {
        SCOPED_TRACE("heading " + std::to_string(drive.heading));
        put(drive.at, drive.heading);
        car()->set_throttle(1);
        run(8);
        const glm::vec3 at = car()->transform().position();
        EXPECT_GT(at.x, -45.6f);
        EXPECT_LT(at.x, 50.1f);
        EXPECT_GT(at.z, -31.5f);
        EXPECT_LT(at.z, 32.0f);
    }
}

// ---- the way back ----

struct Trouble {
    const char* what;
    const char* scene;
    int level;
    glm::vec2 at;
    float heading;
    float roll;
    float throttle;
};

void PrintTo(const Trouble& t, std::ostream* out) {
    *out << t.what;
}

class Offered : public WayTest, public ::testing::WithParamInterface<Trouble> {};

// In trouble for 2.5 s the car is left alone; at 3.5 s the button is
// there, and a tap sets the car on a lane facing the way to its next zone.
TEST_P(Offered, AfterAFewSecondsOfTroubleAndTakesTheCarBackToALane) {
    const Trouble& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(t.scene, t.level));
    EXPECT_FALSE(active(kButton));
    put(t.at, t.heading, t.roll);
    car()->set_throttle(t.throttle);
    run(2.5);
    EXPECT_FALSE(active(kButton));
    run(1);
    ASSERT_TRUE(active(kButton));
    const std::string checkpoints = "/Levels/Level" + std::to_string(t.level);
    ASSERT_TRUE(click(kButton));
    EXPECT_FALSE(active(kButton));
    car()->release_inputs();
    ASSERT_NO_FATAL_FAILURE(expect_on_a_lane());
    if (engine::find_first<RouteGuide>()) expect_facing_the_route();
    run(1);
    EXPECT_GT(car()->transform().up().y, 0.99f) << "it settles on its wheels";
    EXPECT_FALSE(active(kButton));
    EXPECT_EQ(errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    EveryTrouble, Offered,
    ::testing::Values(
        // In the city's park, on its path, where no tree stands.
        Trouble{"off_the_roads_in_the_park", "Driving", 1, {0, 20}, 0, 0, 0},
        // Upside down on the first street of level 2.
        Trouble{"on_its_roof", "Driving", 2, {136.75f, -100}, 0, 180, 0},
        // Nose against the fence at a street's end, the throttle held.
        Trouble{"stuck_at_the_fence", "Driving", 0, {-46.75f, -172.9f}, 180, 0, 1},
        // On its side on a path of the training ground's park.
        Trouble{"on_its_side_off_the_roads", "Driving School", 0, {-70, -55}, 0, 90, 0},
        // Free roam has no guide: the car faces the way it was heading.
        Trouble{"off_the_roads_in_free_roam", "Free", 0, {57.5f, -112.5f}, 90, 0, 0}),
    [](const testing::TestParamInfo<Trouble>& info) { return info.param.what; });

TEST_F(WayTest, NeverOfferedToACarFrozenInItsBayOrOnTheRoads) {
    ASSERT_NO_FATAL_FAILURE(open("Driving", 0));
    car()->set_throttle(0.5f);
    run(5);
    EXPECT_FALSE(active(kButton)) << "driving along the street";
    car()->release_inputs();
    put({0, 20}, 0);
    car()->get_component<engine::RigidBody>()->freeze_all();
    car()->set_throttle(1);
    run(5);
    EXPECT_FALSE(active(kButton)) << "frozen, the car is where the level put it";
}

// The nearest lane spot lies in a checkpoint's gate: the car is set down a
// little along the lane instead, so the way back neither passes the
// checkpoint nor hits anything.
TEST_F(WayTest, SetsTheCarDownClearOfTheZonesAndWhatStandsInTheLane) {
    ASSERT_NO_FATAL_FAILURE(open("Driving", 0));
    const std::string gate = "/Levels/Level0/Checkpoint2";
    const glm::vec3 centre = obj(gate)->transform().position();
    // On its roof on the pavement beside the gate, clear of the tree there.
    put({centre.x - 5.4f, centre.z + 2.5f}, 0, 180);
    run(1);
    ASSERT_TRUE(active(gate));
    auto* way_back = engine::find_first<WayBack>();
    ASSERT_NE(way_back, nullptr);
    call_op(*way_back, "Recover");
    ASSERT_NO_FATAL_FAILURE(expect_on_a_lane());
    EXPECT_GT(std::abs(car()->transform().position().z - centre.z), 3.5f);
    run(1);
    EXPECT_TRUE(active(gate)) << "the way back drove the car through the checkpoint";
}

// Checkpoint 2 of level 1 passed first, by a short cut: the arrow points at
// checkpoint 3, not back at the first one, and so does the way back.
TEST_F(WayTest, TheArrowLeavesACheckpointSkippedByAShortCutBehind) {
    ASSERT_NO_FATAL_FAILURE(open("Driving", 1));
    const RouteGuide* guide = engine::find_first<RouteGuide>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->target(), obj("/Levels/Level1/Checkpoint1"));
    const glm::vec3 second = obj("/Levels/Level1/Checkpoint2")->transform().position();
    put(ground(second), 270);
    run(0.5);
    ASSERT_FALSE(active("/Levels/Level1/Checkpoint2")) << "the car did not pass checkpoint 2";
    EXPECT_TRUE(active("/Levels/Level1/Checkpoint1"));
    EXPECT_EQ(guide->target(), obj("/Levels/Level1/Checkpoint3"));
}

// R is the way back's key: it presses the button while it shows, and does
// nothing while it does not.
TEST_F(WayTest, TheKeyPressesTheButtonOnlyWhileItShows) {
    ASSERT_NO_FATAL_FAILURE(open("Driving", 0));
    const glm::vec2 screen(1280, 720);
    put({0, 20}, 0);
    run(1);
    EXPECT_FALSE(cargame::press_recover_button(world(), screen));
    EXPECT_NEAR(car()->transform().position().z, 20, 0.5f);
    run(2.5);
    EXPECT_TRUE(cargame::press_recover_button(world(), screen));
    ASSERT_NO_FATAL_FAILURE(expect_on_a_lane());
}

}  // namespace
