// The driving school in the window: each lesson opens with its cut-scene,
// the route from above under the lesson's caption, then the chosen car on
// its street with the arrow showing the way; lesson 1 also shows its traffic
// light's picture. A hint of the rule ahead and a verdict that names the
// broken rule show over the street; a cut-scene seen before is skipped with
// the mouse. The pictures are kept for looking at
// (screenshots/school_lesson<N>_cutscene.png and _start.png,
// school_cutscene_skip.png, school_hint.png, school_named_verdict.png).

#include <gtest/gtest.h>

#include <string>

#include "app/qa_console.h"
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

TEST_F(SchoolWindow, ASeenCutSceneSkipsThenAHintAndANamedVerdictShowOverTheStreet) {
    ASSERT_TRUE(ready());
    prefs().set_int(PrefKeys::CurrentLevelDrivingSchholMode, 0);
    prefs().set_int(PrefKeys::SchoolCutsceneSeen(0), 1);
    PlayerSelectionController::currentPlayer = 0;
    load("Driving School");
    // The cut-scene seen before: the mouse on its skip button ends it.
    draw_for(1);
    ASSERT_TRUE(active("/Canvas/HUD/Skip"));
    picture("school_cutscene_skip");
    mouse_click(middle_of("/Canvas/HUD/Skip"));
    ASSERT_FALSE(active("/Cutscenes/Cut0"));
    ASSERT_TRUE(active("/Cars/Car0"));
    draw_for(1.5);
    const engine::GlImage before = picture("school_before_hint");

    ASSERT_EQ(run_script("enter hint"), cargame::QaConsole::kPassed) << console_output();
    draw_for(0.5);
    const engine::GlImage hint = picture("school_hint");
    EXPECT_GT(changed_share(before, hint, middle_of("/Canvas/HUD/Hint"), 20), 0.5);
    EXPECT_TRUE(rect_of("/Canvas/HUD/Hint/Text").has_value()) << "the hint's text is not drawn";

    ASSERT_EQ(run_script("car indicator off\nenter Indicator"), cargame::QaConsole::kPassed)
        << console_output();
    draw_for(0.5);
    const engine::GlImage verdict = picture("school_named_verdict");
    EXPECT_GT(changed_share(before, verdict, middle_of("/Canvas/HUD/RuleNotFollow/Reason"), 20),
              0.5);
    EXPECT_FALSE(active("/Canvas/HUD/Hint")) << "the hint stays over the verdict";
}

}  // namespace
