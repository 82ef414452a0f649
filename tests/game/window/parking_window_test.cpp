// The parking scene in the window: each challenge starts with the chosen car
// in the car park, the hit counter and the arrow to the bay on screen; a car
// set down in the bay parks there and touches nothing else, and the
// finishing camera frames it with the success marker. The pictures are kept for looking at
// (screenshots/parking_challenge<N>_start.png and _parked.png).

#include <gtest/gtest.h>

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "tests/game/window/window_scene.h"

namespace {

using gametest::WindowScene;

class ParkingWindow : public WindowScene {
  protected:
    void open(int challenge, int car) {
        prefs().set_int(PrefKeys::CurrentLevelParkingMode, challenge);
        PlayerSelectionController::currentPlayer = car;
        load("Parking");
        draw_for(1.2);
    }

    // The car set down in the middle of the bay, whose zone is the bay.
    void park(int challenge, int car) {
        const engine::Transform& zone =
            obj("/Levels/Level" + std::to_string(challenge) + "/Park")->transform();
        engine::Transform& body = obj("/Cars/Car" + std::to_string(car))->transform();
        body.set_position(glm::vec3(zone.position().x, 0.4f, zone.position().z));
        body.set_rotation(zone.rotation());
        draw_for(1);
    }
};

TEST_F(ParkingWindow, EachChallengeShowsTheCarTheCounterAndTheGuideThenTheCarInItsBay) {
    ASSERT_TRUE(ready());
    for (int challenge = 0; challenge < 10; ++challenge) {
        SCOPED_TRACE("challenge " + std::to_string(challenge));
        const int car = challenge % 5;
        open(challenge, car);
        const std::string name = "parking_challenge" + std::to_string(challenge);
        const engine::GlImage start = picture(name + "_start");
        EXPECT_GT(colour_count(start), 40u);
        expect_seen("/Cars/Car" + std::to_string(car) + "/Body", start);
        // Seen from behind, an arrow turned to a bay at the side is narrow.
        expect_seen("/Guide", start, 0.3);
        EXPECT_TRUE(rect_of("/Canvas/HUD/Hits/Count").has_value());
        EXPECT_EQ(component<engine::Text>("/Canvas/HUD/Hits/Count")->text(), "1/4");

        park(challenge, car);
        EXPECT_TRUE(active("/Cars/Car" + std::to_string(car) + "/Finish Camera"));
        const std::string zone = "/Levels/Level" + std::to_string(challenge) + "/Park";
        EXPECT_FALSE(active(zone + "/Target"));
        EXPECT_EQ(component<engine::Text>("/Canvas/HUD/Hits/Count")->text(), "1/4")
            << "the car in the bay touches an obstacle";
        const engine::GlImage parked = picture(name + "_parked");
        expect_seen(zone + "/Success", parked);
    }
}

}  // namespace
