// The end of a level in the window, in each level mode: under the complete
// panel, with its stars, time and counts, the finishing camera still shows
// the car parked in its bay and the scene around it. The pictures are kept for looking at
// (screenshots/level_end_<mode>.png).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>

#include "engine/core/transform.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "game/shell/StarRow.h"
#include "tests/game/window/window_scene.h"

namespace {

struct Mode {
    const char* scene;
    const char* picture;
    const char* current_key;
    const char* park_zone;  // of level 0
    double cut_scene;
};

void PrintTo(const Mode& mode, std::ostream* out) {
    *out << mode.scene;
}

class LevelEndWindow : public gametest::WindowScene, public ::testing::WithParamInterface<Mode> {
  protected:
    // Distinct colours of the picture's left part below the HUD, where the
    // panel has nothing of its own: one or two when the 3D view is black.
    static size_t colours_left_of_the_panel(const engine::GlImage& image) {
        std::set<uint32_t> seen;
        for (int y = image.height / 3; y < image.height; ++y)
            for (int x = 0; x < image.width * 2 / 5; ++x) {
                const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
                seen.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 |
                            image.rgba[i + 2]);
            }
        return seen.size();
    }
    // Pixels that differ between two pictures by more than a trace.
    static size_t changed_pixels(const engine::GlImage& a, const engine::GlImage& b) {
        size_t changed = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
            int most = 0;
            for (size_t c = 0; c < 3; ++c)
                most = std::max(most, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
            changed += most > 4;
        }
        return changed;
    }

    // The car set down on the level's parking zone, which ends the level.
    void park(const std::string& car) {
        const engine::Transform& zone = obj(GetParam().park_zone)->transform();
        engine::Transform& body = obj(car)->transform();
        body.set_position({zone.position().x, 0.4f, zone.position().z});
        body.set_rotation(zone.rotation());
        draw_for(1);
        ASSERT_TRUE(component<engine::RigidBody>(car)->frozen()) << "the zone did not take the car";
    }
};

TEST_P(LevelEndWindow, TheCompletePanelShowsTheCarParkedInItsBay) {
    ASSERT_TRUE(ready());
    const Mode& mode = GetParam();
    prefs().set_int(mode.current_key, 0);
    PlayerSelectionController::currentPlayer = 0;
    load(mode.scene);
    run(mode.cut_scene + 0.1);
    ASSERT_NO_FATAL_FAILURE(park("/Cars/Car0"));
    // CompleteGame 6 s after parking, its panel after the 4 s ad break.
    run(9.5);
    draw_for(0.2);
    ASSERT_TRUE(active("/Canvas/Complete"));
    EXPECT_FALSE(active("/Cars/Car0")) << "the car leaves the level as it completes";
    // A clean, quick run: all three stars lit, its time shown.
    EXPECT_EQ(component<StarRow>("/Canvas/Complete/Stars")->shown(), 3);
    EXPECT_EQ(component<engine::Text>("/Canvas/Complete/Time")->text().rfind("TIME 0:0", 0), 0u);
    const engine::GlImage end = picture(std::string("level_end_") + mode.picture);
    EXPECT_GT(colours_left_of_the_panel(end), 20u) << "the view under the panel is blank";
    // The parked car is a good part of that view: hiding its body changes
    // the picture (dimmed under the panel, by a few levels a channel).
    set_active("/Car0 Parked/Body", false);
    draw_for(0.1);
    EXPECT_GT(changed_pixels(end, picture("scratch")), end.rgba.size() / 4 / 100)
        << "the parked car is not in view";
}

INSTANTIATE_TEST_SUITE_P(
    EachLevelMode, LevelEndWindow,
    ::testing::Values(
        Mode{"Driving", "driving", PrefKeys::CurrentLevelDriving_car, "/Levels/Level0/Bay/Park", 0},
        Mode{"Driving School", "school", PrefKeys::CurrentLevelDrivingSchholMode,
             "/Levels/Level0/Bay/Park", 10},
        Mode{"Parking", "parking", PrefKeys::CurrentLevelParkingMode, "/Levels/Level0/Park", 0}));

}  // namespace
