// The driving school in the window: each lesson opens with its cut-scene,
// the route from above under the lesson's caption, then the chosen car on
// its street with the arrow showing the way; lesson 1 also shows its traffic
// light's picture. The pictures are kept for looking at
// (screenshots/school_lesson<N>_cutscene.png and _start.png).

#include <gtest/gtest.h>

#include <string>

#include "game/modes/Driving_School_Manager.h"
#include "game/shell/PlayerSelectionController.h"
#include "game/shell/PrefKeys.h"
#include "tests/game/window/window_scene.h"

namespace {

using gametest::WindowScene;

class SchoolWindow : public WindowScene {};

TEST_F(SchoolWindow, EachLessonShowsItsCutSceneThenTheCarOnItsRoute) {
    ASSERT_TRUE(ready());
    for (int lesson = 0; lesson < 5; ++lesson) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        prefs().set_int(PrefKeys::CurrentLevelDrivingSchholMode, lesson);
        PlayerSelectionController::currentPlayer = lesson;
        load("Driving School");
        const std::string name = "school_lesson" + std::to_string(lesson);
        const std::string cut = "/Cutscenes/Cut" + std::to_string(lesson);
        draw_for(2);
        ASSERT_TRUE(active(cut));
        const engine::GlImage scene = picture(name + "_cutscene");
        EXPECT_GT(colour_count(scene), 40u);
        EXPECT_TRUE(rect_of(cut + "/Caption/Title").has_value()) << "the caption is not drawn";

        // The rest of the cut-scene without drawing, then the lesson.
        run(Driving_School_Manager::kCutSceneSeconds[static_cast<size_t>(lesson)] - 1.5);
        draw_for(1);
        ASSERT_FALSE(active(cut));
        const engine::GlImage start = picture(name + "_start");
        EXPECT_GT(colour_count(start), 40u);
        expect_seen("/Cars/Car" + std::to_string(lesson) + "/Body", start);
        expect_seen("/Guide", start, 0.3);
        EXPECT_EQ(active("/Canvas/HUD/Red"), lesson == 1) << "the traffic light's picture";
    }
}

}  // namespace
