// The settings panel of the shipped menu shows its state: the graphics level
// and the control scheme in use are marked on their buttons, whichever way
// they were chosen (a level's pause panel marks its graphics levels too), and
// the music and sound switches start on in every scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "game/shell/SettingChoice.h"
#include "tests/game/menu/menu_fixture.h"

namespace {

const std::string kSettings = "/Menu Canvas/SettingsPanel";

class SettingsChoiceTest : public menu_test::MenuApp {
  protected:
    void open_settings() {
        load_claimed_menu();
        click("/Menu Canvas/MainMenuPanel/Settings");
        ASSERT_TRUE(active(kSettings));
    }

    // The buttons of a group, by the value each picks, that look selected:
    // their image drawn in the selected colour.
    std::vector<int> marked(const std::string& group, const std::vector<std::string>& buttons) {
        std::vector<int> found;
        for (size_t k = 0; k < buttons.size(); ++k) {
            const std::string path = kSettings + "/" + group + "/" + buttons[k];
            const auto* choice = component<SettingChoice>(path);
            const auto* image = component<engine::Image>(path);
            if (!choice || !image) continue;
            EXPECT_EQ(choice->value, static_cast<int32_t>(k)) << path;
            const bool looks = image->color() == choice->selected_color;
            EXPECT_EQ(looks, choice->selected()) << path;
            if (looks) found.push_back(static_cast<int>(k));
        }
        return found;
    }
    std::vector<int> marked_quality() {
        return marked("Graphics",
                      {"Quality0", "Quality1", "Quality2", "Quality3", "Quality4", "Quality5"});
    }
    std::vector<int> marked_controls() {
        return marked("Controls", {"Buttons", "Tilt", "Steering"});
    }
};

TEST_F(SettingsChoiceTest, TheGraphicsLevelInUseIsMarkedAndFollowsEachChoice) {
    open_settings();
    // Marked from the first frame the panel shows.
    EXPECT_EQ(marked_quality(), std::vector<int>{engine::Platform::kDefaultQualityLevel});
    const engine::Color unmarked =
        component<engine::Image>(kSettings + "/Graphics/Quality0")->color();
    click(kSettings + "/Graphics/Quality5");
    frame();
    EXPECT_EQ(marked_quality(), std::vector<int>{5});
    // Back to its own colour once another level is chosen.
    EXPECT_EQ(component<engine::Image>(kSettings + "/Graphics/Quality2")->color(), unmarked);
    // A level set elsewhere (a level's pause panel, the console) shows too.
    app().platform().set_quality_level(1);
    frame();
    EXPECT_EQ(marked_quality(), std::vector<int>{1});
}

TEST_F(SettingsChoiceTest, TheControlSchemeInUseIsMarkedWhetherPickedOrCycled) {
    open_settings();
    EXPECT_EQ(marked_controls(), std::vector<int>{vehicle::VehicleSettings::kTouchButtons});
    click(kSettings + "/Controls/Steering");
    frame();
    EXPECT_EQ(marked_controls(), std::vector<int>{vehicle::VehicleSettings::kSteeringWheel});
    // The cycle's first step is the touch buttons, then tilt.
    click(kSettings + "/Controls/ChangeControl");
    click(kSettings + "/Controls/ChangeControl");
    frame();
    EXPECT_EQ(marked_controls(), std::vector<int>{vehicle::VehicleSettings::kTilt});
    // The marks are kept while the panel is closed and right when it opens again.
    click(kSettings + "/Back");
    vehicle::VehicleSettings::set_control_scheme(vehicle::VehicleSettings::kSteeringWheel);
    set_active(kSettings, true);
    EXPECT_EQ(marked_controls(), std::vector<int>{vehicle::VehicleSettings::kSteeringWheel});
}

TEST_F(SettingsChoiceTest, ALevelsPausePanelMarksTheGraphicsLevelItsButtonsSet) {
    load("Driving");
    click("/Canvas/HUD/Pause");
    ASSERT_TRUE(run_until([&] { return active("/Canvas/Pause"); }, 10));
    const auto marked_levels = [this] {
        std::vector<int32_t> found;
        for (const char* name : {"Quality0", "Quality1", "Quality2"}) {
            const std::string path = std::string("/Canvas/Pause/") + name;
            const auto* choice = component<SettingChoice>(path);
            if (choice && component<engine::Image>(path)->color() == choice->selected_color)
                found.push_back(choice->value);
        }
        return found;
    };
    click("/Canvas/Pause/Quality2");
    frame();
    EXPECT_EQ(app().platform().quality_level(), 5);
    EXPECT_EQ(marked_levels(), std::vector<int32_t>{5});
    click("/Canvas/Pause/Quality0");
    frame();
    EXPECT_EQ(marked_levels(), std::vector<int32_t>{1});
}

TEST_F(SettingsChoiceTest, TheSwitchesStartOnInEveryMenuWhateverTheLastOneLeft) {
    open_settings();
    click(kSettings + "/MusicSwitch");
    click(kSettings + "/SoundSwitch");
    ASSERT_FALSE(SoundController::isMusic);
    ASSERT_TRUE(active(kSettings + "/SoundSwitch/Off"));
    open_settings();
    EXPECT_TRUE(SoundController::isMusic);
    EXPECT_TRUE(SoundController::isSound);
    for (const char* on : {"/MusicSwitch/On", "/SoundSwitch/On"}) {
        EXPECT_TRUE(active(kSettings + on)) << on;
    }
    for (const char* off : {"/MusicSwitch/Off", "/SoundSwitch/Off"}) {
        EXPECT_FALSE(active(kSettings + off)) << off;
    }
}

}  // namespace
