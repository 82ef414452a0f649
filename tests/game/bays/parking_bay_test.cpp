// Every level's bay parks only a car that stands in it: for each of the five
// city levels, the five driving school lessons and the ten parking
// challenges, with the shortest, the widest and the longest car, the car set
// down half out of the bay's mouth or its end, across a side line or a
// little more than the tolerance over it, in the next bay either side or
// along, turned across the bay, or turned about a metre in over the bay's
// end from beyond it (over the island between back-to-back rows in the car
// park) neither arms the bay's zone nor parks; set down in the bay,
// forwards or backwards, it parks. In the car park a car that drives at a
// bay in a row from the bay behind it is stopped by the island's hedge.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/modes/ParkingBay.h"
#include "game/modes/ZoneFootprint.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "tests/support/game_scene.h"

namespace {

// A mode's scene, the key of its level and its levels' parking zones.
struct Mode {
    const char* scene;
    const char* level_key;
    int levels;
    const char* zone;  // after "/Levels/Level<N>"
};

const Mode kModes[] = {
    {"Driving", PrefKeys::CurrentLevelDriving_car, 5, "/Bay/Park"},
    {"Driving School", PrefKeys::CurrentLevelDrivingSchholMode, 5, "/Bay/Park"},
    {"Parking", PrefKeys::CurrentLevelParkingMode, 10, "/Park"},
};

// The car park's bays in rows, whose ends meet an island between two rows
// or the lot's hedge (challenges 7 and 8 are along the service lane's kerb).
bool in_a_row(const Mode& mode, int level) {
    return std::string(mode.scene) == "Parking" && level != 7 && level != 8;
}

struct Case {
    const Mode* mode;
    int level;
    int car;
    bool backwards;  // parked tail first
};

std::string name_of(const Case& c) {
    std::string scene = c.mode->scene;
    std::erase(scene, ' ');
    return scene + std::to_string(c.level) + "_Car" + std::to_string(c.car) +
           (c.backwards ? "_Backwards" : "_Forwards");
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << name_of(c);
}

// Where the car is set down, in the bay's frame: metres along (towards the
// bay's end, the way a car parked nose first faces) and across (to its
// right), and its heading from the bay's, degrees.
struct Placement {
    const char* what;
    float along;
    float across;
    float turned;
};

// The bay's footprint and its two directions on the ground.
struct Bay {
    ZoneFootprint zone;
    glm::vec2 along;
    glm::vec2 across;
    float length;
    float width;
};

constexpr float kSettleSeconds = 1.0f;

class ParkingBays : public gametest::GameScene, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        const Case& c = GetParam();
        prefs().set_int(c.mode->level_key, c.level);
        PlayerSelectionController::currentPlayer = c.car;
        load(c.mode->scene);
        car_path_ = "/Cars/Car" + std::to_string(c.car);
        // The driving school's cut-scene hides the car for up to 11.53 s.
        ASSERT_TRUE(run_until([&] { return active(car_path_); }, 13)) << errors();
        const std::string level = "/Levels/Level" + std::to_string(c.level);
        zone_path_ = level + c.mode->zone;
        // A challenge's obstacles taken away: a car set down over a parked
        // car would count hits and fail the challenge before it parks.
        if (engine::GameObject* obstacles = obj(level + "/Obstacles")) obstacles->set_active(false);
        const ZoneFootprint zone = ZoneFootprint::of(*obj(zone_path_));
        bay_ = {zone, glm::normalize(zone.half_z), glm::normalize(zone.half_x), zone.length(),
                2 * glm::length(zone.half_x)};
        const auto* box = component<engine::BoxCollider>(car_path_ + "/Body");
        ASSERT_NE(box, nullptr);
        car_length_ = box->size().z;
        car_width_ = box->size().x;
    }

    // The car set down there, standing still; held there when `held`, so a
    // pose a car could not drive to (in a hedge or a light pole) stays put.
    void place(const Placement& p, bool held) {
        const float heading = (GetParam().backwards ? 180.0f : 0.0f) + p.turned;
        const float turn = heading * std::numbers::pi_v<float> / 180;
        const glm::vec2 facing = bay_.along * std::cos(turn) + bay_.across * std::sin(turn);
        const glm::vec2 at = bay_.zone.centre + bay_.along * p.along + bay_.across * p.across;
        engine::Transform& t = obj(car_path_)->transform();
        t.set_position({at.x, kSetDownHeight, at.y});
        t.set_euler_angles(
            {0, std::atan2(facing.x, facing.y) * 180 / std::numbers::pi_v<float>, 0});
        auto* body = component<engine::RigidBody>(car_path_);
        body->set_velocity(glm::vec3(0));
        body->set_frozen(held);
    }

    bool armed() { return component<engine::BoxCollider>(zone_path_)->enabled(); }
    bool parked() { return active(zone_path_ + "/Success"); }

    // The placements that must not park this car, in the bay's frame.
    std::vector<Placement> outside() const {
        const float l = bay_.length;
        const float w = bay_.width;
        return {
            {"half out of the mouth", -l / 2, 0, 0},
            {"half out of the end", l / 2, 0, 0},
            {"across the right line", 0, w / 2, 0},
            {"across the left line", 0, -w / 2, 0},
            {"just over the tolerance over the right line", 0,
             (w - car_width_) / 2 + ParkingBay::kTolerance + 0.15f, 0},
            {"in the next bay on the right", 0, w, 0},
            {"in the next bay on the left", 0, -w, 0},
            {"in the space ahead", l, 0, 0},
            {"in the space behind", -l, 0, 0},
            {"turned across the bay", 0, 0, 25},
            // Turned about, from beyond the bay's end, a metre over its line.
            {"a metre in over the end", l / 2 + car_length_ / 2 - 1, 0, 180},
        };
    }

    static constexpr float kSetDownHeight = 0.45f;
    std::string car_path_;
    std::string zone_path_;
    Bay bay_;
    float car_length_ = 0;
    float car_width_ = 0;
};

TEST_P(ParkingBays, OnlyACarStandingInTheBayParks) {
    for (const Placement& p : outside()) {
        SCOPED_TRACE(p.what);
        place(p, true);
        run(kSettleSeconds);
        EXPECT_FALSE(armed());
        EXPECT_FALSE(parked());
    }
    place({"in the bay", 0, 0, 0}, false);
    run(kSettleSeconds);
    EXPECT_TRUE(parked()) << "set down in the middle of its bay, the car is not parked";
    EXPECT_TRUE(component<engine::RigidBody>(car_path_)->frozen());
}

// The shortest car (0), the widest (2) and the longest (4); the shortest and
// the longest both ways round.
std::vector<Case> cases(bool rows_only) {
    std::vector<Case> out;
    for (const Mode& mode : kModes)
        for (int level = 0; level < mode.levels; ++level) {
            if (rows_only && !in_a_row(mode, level)) continue;
            for (const auto& [car, backwards] :
                 {std::pair{0, false}, std::pair{0, true}, std::pair{2, false}, std::pair{4, false},
                  std::pair{4, true}})
                out.push_back({&mode, level, car, backwards});
        }
    return out;
}

std::string test_name(const ::testing::TestParamInfo<Case>& info) {
    return name_of(info.param);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ParkingBays, ::testing::ValuesIn(cases(false)), test_name);

// The islands between the car park's back-to-back rows (and the hedge round
// the lot behind the outer rows) stop a car that drives at the bay from
// behind, nose first or (the backwards cases) tail first.
class LotRowBays : public ParkingBays {};

TEST_P(LotRowBays, NoCarDrivesInOverTheBaysEnd) {
    // In the bay behind, its end 2.5 m from this one's end.
    place({"behind the bay", bay_.length / 2 + 2.5f + car_length_ / 2, 0, 180}, false);
    run(0.5);
    const std::string drive = GetParam().backwards ? "drive -1 0 4\n" : "drive 1 0 4\n";
    ASSERT_EQ(run_script(drive), cargame::QaConsole::kPassed) << console_output();
    run(kSettleSeconds);
    EXPECT_FALSE(parked());
    const glm::vec3 at = obj(car_path_)->transform().position();
    const float over_end = glm::dot(glm::vec2(at.x, at.z) - bay_.zone.centre, bay_.along);
    EXPECT_GT(over_end - car_length_ / 2, bay_.length / 2 - 0.2f)
        << "the car's nose came into the bay over its end";
}

INSTANTIATE_TEST_SUITE_P(CarPark, LotRowBays, ::testing::ValuesIn(cases(true)), test_name);

}  // namespace
