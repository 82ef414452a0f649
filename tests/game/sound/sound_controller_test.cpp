/*
 * Drives a SoundController through live scenes and checks that its two switches, the icons that
 * show them and the music agree. add_controller builds the objects and fills the controller's
 * fields while the scene is still pending; start_scene then takes it live and runs one frame,
 * after which both switches are on and the music plays. The switches and Instance are static, so
 * they outlast a scene, and the tests cover what a new scene, a second controller and unset
 * sources do to them.
 */
#include "game/shell/SoundController.h"

#include "engine/core/world.h"
#include "tests/game/sound/sound_fixture.h"

namespace sound_controller_test {

// A controller with its music, its click and the four switch icons, each
// icon starting in the state the switches do not leave it in.
struct Controls {
    SoundController* controller = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* click = nullptr;
    engine::GameObject* musicOn = nullptr;
    engine::GameObject* musicOff = nullptr;
    engine::GameObject* soundOn = nullptr;
    engine::GameObject* soundOff = nullptr;
};

class SoundControllerTest : public sound_fixture::SoundScene {
  protected:
    Controls add_controller(engine::Scene& scene, const std::string& name = "Sound") {
        Controls c;
        engine::GameObject* root = scene.create_object(name);
        auto icon = [&](const char* icon_name, bool active) {
            engine::GameObject* o = scene.create_object(icon_name, root);
            o->set_active(active);
            return o;
        };
        // The reverse of both switches on, so the icons come out right only if the controller sets
        // all four when it starts.
        c.musicOn = icon("MusicOn", false);
        c.musicOff = icon("MusicOff", true);
        c.soundOn = icon("SoundOn", false);
        c.soundOff = icon("SoundOff", true);
        c.music = scene.create_object("Music", root)->add_component<engine::AudioSource>();
        c.music->set_clip(clip("sound-test-music", 4));
        c.music->set_loop(true);
        // Off, so that music playing after the first frame was started by the controller.
        c.music->set_play_on_awake(false);
        c.click = scene.create_object("Click", root)->add_component<engine::AudioSource>();
        c.click->set_clip(clip("sound-test-click", 0.05f));
        c.click->set_play_on_awake(false);
        c.controller = root->add_component<SoundController>();
        c.controller->BGMusic = c.music;
        c.controller->click = c.click;
        c.controller->musicOn = c.musicOn;
        c.controller->musicOff = c.musicOff;
        c.controller->soundOn = c.soundOn;
        c.controller->soundOff = c.soundOff;
        return c;
    }

    Controls start_scene(const std::string& scene_name) {
        Controls c = add_controller(new_scene(scene_name));
        go_live();
        frame();
        return c;
    }

    // In each icon pair exactly one is active. Only the music switch has a source to compare here;
    // clicks are checked by their play count instead.
    static void expect_switches(const Controls& c, bool music, bool sound) {
        EXPECT_EQ(SoundController::isMusic, music);
        EXPECT_EQ(SoundController::isSound, sound);
        EXPECT_EQ(c.music->is_playing(), music);
        EXPECT_EQ(c.musicOn->active_self(), music);
        EXPECT_EQ(c.musicOff->active_self(), !music);
        EXPECT_EQ(c.soundOn->active_self(), sound);
        EXPECT_EQ(c.soundOff->active_self(), !sound);
    }
};

TEST_F(SoundControllerTest, EveryScenesControllerStartsWithBothSwitchesOn) {
    struct Left {
        bool music;
        bool sound;
    };
    // The switches as the player leaves each scene for the next.
    const Left scenes[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // Each pass after the first begins with what the one before left: the second scene follows one
    // left with both switches off and must still find both on.
    for (const Left& left : scenes) {
        SCOPED_TRACE(::testing::Message()
                     << "left music " << left.music << " sound " << left.sound);
        Controls c = start_scene("Scene");
        EXPECT_EQ(SoundController::Instance.get(), c.controller);
        expect_switches(c, true, true);
        // Music and Sound flip their switch, so they are called just where it must end up off.
        if (!left.music) c.controller->Music();
        if (!left.sound) c.controller->Sound();
        expect_switches(c, left.music, left.sound);
    }
}

TEST_F(SoundControllerTest, MusicSwitchPausesAndPlaysTheMusic) {
    Controls c = start_scene("Menu");
    run(1);
    c.controller->Music();
    expect_switches(c, false, true);
    run(1);
    EXPECT_EQ(backend.count(engine::NullAudioBackend::Op::Pause), 1);

    c.controller->Music();
    expect_switches(c, true, true);
    // Resuming reaches the backend as a second Play. The sounding count ignores Pause and takes
    // distinct voices, so 1 means that the resume left no extra voice running.
    EXPECT_EQ(started("sound-test-music"), 2);
    EXPECT_EQ(sounding("sound-test-music"), 1);
}

TEST_F(SoundControllerTest, ClicksFollowTheSoundSwitchOnly) {
    Controls c = start_scene("Menu");
    c.controller->PlayClick();
    EXPECT_EQ(c.click->play_count(), 1);

    c.controller->Sound();
    c.controller->PlayClick();
    EXPECT_EQ(c.click->play_count(), 1);
    // The music is not the sound switch's business.
    EXPECT_TRUE(c.music->is_playing());

    c.controller->Sound();
    c.controller->PlayClick();
    // Two and not three: the click asked for while the switch was off was dropped, not put off
    // until later.
    EXPECT_EQ(c.click->play_count(), 2);
}

TEST_F(SoundControllerTest, ASecondControllerDestroysTheFirstOnesObject) {
    engine::Scene& scene = new_scene();
    Controls first = add_controller(scene, "First");
    Controls second = add_controller(scene, "Second");
    // A handle: the object is freed at the end of the frame that destroys it.
    const engine::Ref<engine::GameObject> first_object(&first.controller->game_object());
    go_live();
    frame();

    EXPECT_FALSE(first_object);
    EXPECT_EQ(SoundController::Instance.get(), second.controller);
    expect_switches(second, true, true);
}

TEST_F(SoundControllerTest, TwoControllersOnOneObjectLeaveNoInstanceBehind) {
    engine::Scene& scene = new_scene();
    Controls first = add_controller(scene, "Sound");
    // A second controller displaces the first by destroying its object, which here is also its
    // own, so both go.
    auto* second = first.controller->game_object().add_component<SoundController>();
    second->BGMusic = first.music;
    const engine::Ref<engine::GameObject> shared_object(&first.controller->game_object());
    go_live();
    frame();

    EXPECT_FALSE(shared_object);
    EXPECT_EQ(SoundController::Instance.get(), nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    // One more frame once the object is gone, to show that the scene still runs without it.
    frame();
}

TEST_F(SoundControllerTest, AControllerWithoutSourcesReportsEachOnceAndSwitchesAnyway) {
    new_scene().create_object("Sound")->add_component<SoundController>();
    go_live();
    frame();
    SoundController* c = SoundController::Instance.get();
    ASSERT_NE(c, nullptr);
    // An odd number of flips: the music switch goes off, on, off, which gives the false checked
    // last. Each source is asked for three times but reported once, hence two errors.
    for (int i = 0; i < 3; ++i) {
        c->Music();
        c->PlayClick();
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "SoundController on /Sound: BGMusic is not set"));
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "SoundController on /Sound: click is not set"));
    EXPECT_FALSE(SoundController::isMusic);
}

}  // namespace sound_controller_test
