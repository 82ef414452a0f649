/*
 * Checks how audio sources start, pause, loop and end their sounds, using a backend that records
 * calls instead of producing sound. A test acts on a source, ticks the world a number of frames,
 * and compares the source's own state with the recorded calls. Playback moves on only with those
 * ticks, so positions and end points can be worked out from frame counts.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using Op = engine::NullAudioBackend::Op;

// 60 frames make one second of game time, so the two-second clip lasts 120 frames.
constexpr double kFrame = 1.0 / 60;

// Installs the recording backend by address for the length of one test. The destructor withdraws
// it first, because the backend is a member and is gone once the fixture is.
class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() { engine::AudioBackend::set_current(&backend); }
    ~AudioSourceTest() override { engine::AudioBackend::set_current(nullptr); }

    engine::AudioSource* make_source(bool play_on_awake = false) {
        engine::GameObject* o = world.create_object("Horn");
        // The object stays inactive while the source is set up, so the clip and the play-on-awake
        // flag are already in place when it is first enabled.
        o->set_active(false);
        auto* s = o->add_component<engine::AudioSource>();
        s->set_clip(&two_seconds);
        s->set_play_on_awake(play_on_awake);
        o->set_active(true);
        return s;
    }

    void run_frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }

    engine::NullAudioBackend backend;
    engine::World world;
    engine::AudioClip two_seconds{"horn", 2.0f};
    engine::AudioClip half_second{"beep", 0.5f};
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInGameTimeAndHoldsAtTimeScaleZero) {
    engine::AudioSource* source = make_source();
    source->play();
    EXPECT_TRUE(source->is_playing());
    run_frames(60);
    EXPECT_NEAR(source->time(), 1.0, 1e-4);

    engine::Time::set_time_scale(0);
    // Ten seconds' worth of ticks, far more than the clip's length, must not move the position.
    run_frames(600);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 1.0, 1e-4);

    // The scale is global state; setting it back also keeps it from reaching later tests.
    engine::Time::set_time_scale(1);
    // 60 + 59 = 119 frames leave the clip one frame short of its end; the next one completes the 2
    // seconds.
    run_frames(59);
    EXPECT_TRUE(source->is_playing());
    run_frames(1);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->time(), 0);
    EXPECT_EQ(backend.count(Op::Play), 1);
    EXPECT_EQ(backend.count(Op::Stop), 1);
    EXPECT_EQ(source->play_count(), 1);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWraps) {
    engine::AudioSource* source = make_source();
    source->set_loop(true);
    source->play();
    // 150 frames are 2.5 s, which wraps to 0.5 s in a two-second clip. Wrapping counts as neither
    // an end nor a stop.
    run_frames(150);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 0.5, 1e-4);
    EXPECT_TRUE(backend.calls().front().loop);
    EXPECT_EQ(backend.count(Op::Stop), 0);
}

TEST_F(AudioSourceTest, OneShotsCountAndLeaveTheMainClipAlone) {
    engine::AudioSource* source = make_source();
    source->play();
    run_frames(6);
    source->set_volume(0.8f);
    // The scale applies to this one shot only. The next uses the source's full 0.8, which is the
    // volume checked below.
    source->play_one_shot(&half_second, 0.5f);
    source->play_one_shot(&half_second);
    EXPECT_EQ(source->play_count(), 3);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 0.1, 1e-4);
    ASSERT_EQ(backend.count(Op::Play), 3);
    EXPECT_FLOAT_EQ(backend.calls().back().volume, 0.8f);
    EXPECT_EQ(backend.calls().back().clip, "beep");

    // 30 frames are 0.5 s, just the length of the beep, while the main clip is only at 0.6 s of 2.
    run_frames(30);
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(backend.count(Op::Stop), 2);  // the two one-shots ended; the main clip plays on
    for (const auto& call : backend.calls()) {
        if (call.op == Op::Stop) {
            EXPECT_EQ(call.clip, "beep");
        }
    }
}

TEST_F(AudioSourceTest, StopPauseAndPlayRestart) {
    engine::AudioSource* source = make_source();
    source->play();
    source->play_one_shot(&half_second);
    // At 0.2 s the half-second beep is still sounding, so pausing and resuming each reach two
    // voices. That is why two Pause and two Resume calls are expected at the end.
    run_frames(12);
    source->pause();
    EXPECT_FALSE(source->is_playing());
    // Two seconds of ticks would finish both clips if they were not held.
    run_frames(120);
    source->unpause();
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 0.2, 1e-4);

    // Play on a source that is already playing starts over from zero and counts again: two plays
    // and one one-shot make 3.
    source->play();
    EXPECT_EQ(source->time(), 0);
    EXPECT_EQ(source->play_count(), 3);

    source->stop();
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->time(), 0);
    run_frames(10);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(backend.count(Op::Pause), 2);
    EXPECT_EQ(backend.count(Op::Resume), 2);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnFirstEnableAndDisablingStops) {
    engine::AudioSource* source = make_source(true);
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(source->play_count(), 1);
    source->game_object().set_active(false);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(backend.count(Op::Stop), 1);
    // Enabling the object a second time does not start the clip again; play on awake works once.
    source->game_object().set_active(true);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->play_count(), 1);
}

TEST_F(AudioSourceTest, DisabledSourceOrMissingClipDoesNotPlay) {
    engine::AudioSource* source = make_source();
    source->set_enabled(false);
    engine::LogCapture log;
    source->play();
    source->play_one_shot(&half_second);
    source->set_enabled(true);
    source->play_one_shot(nullptr);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->play_count(), 0);
    EXPECT_EQ(backend.count(Op::Play), 0);
    // One warning for each refused request: play and a one-shot while disabled, and a one-shot
    // without a clip.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 3);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachTheBackend) {
    engine::AudioSource* source = make_source();
    source->play();
    source->set_mute(true);
    // Volumes above 1 are limited to 1. The change is still sent while muted, but with an
    // effective volume of 0.
    source->set_volume(2);
    EXPECT_EQ(source->volume(), 1);
    ASSERT_EQ(backend.count(Op::Volume), 2);
    EXPECT_EQ(backend.calls().back().volume, 0);
    source->set_mute(false);
    // The volume set during the mute was kept and takes effect now.
    EXPECT_EQ(backend.calls().back().volume, 1);
    EXPECT_TRUE(source->is_playing());
}

}  // namespace
