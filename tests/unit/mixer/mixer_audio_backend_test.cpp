// The mixer backend on SDL's dummy audio driver, which plays in real time
// with no sound card. Waits on the device are bounded loops that poll for a
// state; no test asserts how long anything took.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/temp_folder.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/mixer/mixer_audio_backend.h"

namespace {

using engine::MixerAudioBackend;
using engine::VoiceId;

// A mono 16-bit 22050 Hz WAV file of a quiet tone.
void write_wav(const std::filesystem::path& file, double seconds) {
    // The fraction is cut off: 0.05 seconds gives 1102 frames (from 1102.5), 2 seconds gives
    // 44100.
    const auto frames = static_cast<uint32_t>(seconds * 22050);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(3000 * std::sin(i * 0.05)));
    std::ofstream out(file, std::ios::binary);
    // WAV numbers are little-endian, and these helpers write the bytes in the host's order, so the
    // file comes out right on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 36 bytes of header still follow, then 2
    // bytes per frame. With 1102 frames that is 2240 in a file of 2248 bytes.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(22050);
    // Bytes per second, then below it bytes per frame and bits per sample. All follow from one
    // 16-bit channel and must change together with it.
    u32(22050 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), frames * 2);
}

// Polls until `done` holds, for at most `limit` of real time.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    // The state is asked before the clock, so a condition that already holds succeeds even with no
    // time left. The steady clock keeps changes of the system time out of the limit.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A plain wait, for checks that nothing changes while the device runs; there is no state to poll
// for in that case.
void play_on_device_for(std::chrono::milliseconds span) {
    std::this_thread::sleep_for(span);
}

class MixerTest : public ::testing::Test {
  protected:
    MixerTest() {
        // Must come before a backend is opened, as SDL reads the variable when it starts its
        // audio. The final 1 replaces a value set outside the test.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        write_wav(folder.path() / "long.wav", 2.0);
        write_wav(folder.path() / "short.wav", 0.05);
        long_clip = engine::AudioClip::load_file(folder.path() / "long.wav");
        short_clip = engine::AudioClip::load_file(folder.path() / "short.wav");
    }

    // May return null after noting the reason: ASSERT macros need a function that returns nothing,
    // so each test asserts on the result itself before using it.
    std::unique_ptr<MixerAudioBackend> open() {
        std::string why;
        auto backend = MixerAudioBackend::open(&why);
        EXPECT_NE(backend, nullptr) << why;
        return backend;
    }

    // Members are destroyed in reverse order, so the clips go before the folder that holds their
    // files. A backend is a local of the test and goes before both.
    cargame::TempFolder folder{"mixer-test"};
    std::unique_ptr<engine::AudioClip> long_clip;
    std::unique_ptr<engine::AudioClip> short_clip;
    engine::LogCapture log;
};

TEST_F(MixerTest, PlaysLoopsPausesResumesAndStops) {
    auto mixer = open();
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->driver(), "dummy");
    // Decoding up front matters here: playing an unprepared clip logs a warning, and this test
    // ends by expecting none.
    mixer->prepare({long_clip.get(), short_clip.get()});

    const VoiceId loop = mixer->play(*short_clip, 0.5f, true);
    const VoiceId once = mixer->play(*long_clip, 1.0f, false);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_NE(loop, once);
    // SDL_mixer keeps volume in 128 steps, so a value read back may be off by up to one step.
    EXPECT_NEAR(mixer->volume_of(loop), 0.5f, 1.0f / 128);

    mixer->set_volume(loop, 0.25f);
    EXPECT_NEAR(mixer->volume_of(loop), 0.25f, 1.0f / 128);
    mixer->set_volume(loop, 7);
    // A volume above the range is clamped to 1, not refused.
    EXPECT_EQ(mixer->volume_of(loop), 1.0f);

    // The 50 ms loop goes round many times and keeps playing.
    ASSERT_TRUE(wait_for([&] { return mixer->position_of(once) > 0.3; }, std::chrono::seconds(10)));
    // Called while the loop is still sounding, to show that collecting does not take a looping
    // voice for a finished one. After 0.3 seconds it has gone round about six times, and its
    // position stays below the clip's 0.05.
    mixer->collect_finished();
    EXPECT_TRUE(mixer->is_playing(loop));
    EXPECT_LT(mixer->position_of(loop), 0.05);

    mixer->pause(once);
    EXPECT_TRUE(mixer->is_paused(once));
    const double held = mixer->position_of(once);
    play_on_device_for(std::chrono::milliseconds(100));
    // Exact equality is right here, since a paused voice must not move at all.
    EXPECT_EQ(mixer->position_of(once), held);
    mixer->resume(once);
    EXPECT_FALSE(mixer->is_paused(once));
    EXPECT_TRUE(
        wait_for([&] { return mixer->position_of(once) > held; }, std::chrono::seconds(10)));

    mixer->stop(loop);
    EXPECT_FALSE(mixer->is_playing(loop));
    // Stopping a second time must be harmless and leave the other voice alone.
    mixer->stop(loop);
    EXPECT_TRUE(mixer->is_playing(once));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

TEST_F(MixerTest, AOneShotThatEndsFreesItsVoiceAndItsChannel) {
    auto mixer = open();
    ASSERT_TRUE(mixer);
    const VoiceId once = mixer->play(*short_clip, 1, false);
    ASSERT_NE(once, 0u);
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "short was not prepared"));

    EXPECT_TRUE(wait_for(
        [&] {
            // Called in each poll, so the wait does not depend on is_playing noticing the end by
            // itself.
            mixer->collect_finished();
            return !mixer->is_playing(once);
        },
        std::chrono::seconds(10)));
    // Its channel serves the next voice; the old id reaches nothing.
    std::vector<VoiceId> voices;
    // Exactly as many voices as there are channels at the start. They fit only if the finished
    // sound gave its channel back; otherwise the count checked below would have grown.
    for (int i = 0; i < MixerAudioBackend::kFirstChannels; ++i)
        voices.push_back(mixer->play(*long_clip, 1, true));
    EXPECT_EQ(mixer->channel_count(), MixerAudioBackend::kFirstChannels);
    mixer->stop(once);
    for (VoiceId v : voices) EXPECT_TRUE(mixer->is_playing(v));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);  // short, then long, decoded late
}

TEST_F(MixerTest, StaleAndUnknownIdsLeaveTheReusedChannelAlone) {
    auto mixer = open();
    ASSERT_TRUE(mixer);
    mixer->prepare({long_clip.get()});
    const VoiceId first = mixer->play(*long_clip, 1, true);
    mixer->stop(first);
    // Played at half volume so that a stray set_volume from an old id, to 0 below, would show.
    const VoiceId second = mixer->play(*long_clip, 0.5f, true);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);

    // Three kinds of useless id: one that was valid until its stop, the 0 that play returns on
    // failure, and one that was not handed out here.
    for (VoiceId stale : {first, VoiceId{0}, VoiceId{999999}}) {
        mixer->pause(stale);
        mixer->set_volume(stale, 0);
        mixer->set_pitch(stale, 3);
        mixer->stop(stale);
        mixer->resume(stale);
    }
    EXPECT_TRUE(mixer->is_playing(second));
    EXPECT_FALSE(mixer->is_paused(second));
    EXPECT_NEAR(mixer->volume_of(second), 0.5f, 1.0f / 128);
    EXPECT_FALSE(mixer->is_playing(first));
}

TEST_F(MixerTest, MoreChannelsAreMadeWhenAllAreBusy) {
    auto mixer = open();
    ASSERT_TRUE(mixer);
    mixer->prepare({long_clip.get()});
    std::vector<VoiceId> voices;
    // The <= is deliberate: one voice more than the first channels can hold. That makes the count
    // double, and the voices already playing must survive the growth.
    for (int i = 0; i <= MixerAudioBackend::kFirstChannels; ++i)
        voices.push_back(mixer->play(*long_clip, 1, true));
    EXPECT_EQ(mixer->channel_count(), 2 * MixerAudioBackend::kFirstChannels);
    for (VoiceId v : voices) EXPECT_TRUE(mixer->is_playing(v)) << v;
}

TEST_F(MixerTest, PitchChangesHowFastTheVoiceReadsItsClip) {
    auto mixer = open();
    ASSERT_TRUE(mixer);
    mixer->prepare({long_clip.get()});
    const VoiceId slow = mixer->play(*long_clip, 1, true);
    const VoiceId fast = mixer->play(*long_clip, 1, true);
    mixer->set_pitch(fast, 2);
    // Both voices must be under way before the start positions are read, or the start-up would be
    // measured too.
    ASSERT_TRUE(
        wait_for([&] { return mixer->position_of(slow) > 0.05; }, std::chrono::seconds(10)));
    const double slow_from = mixer->position_of(slow);
    const double fast_from = mixer->position_of(fast);
    ASSERT_TRUE(wait_for([&] { return mixer->position_of(slow) > slow_from + 0.4; },
                         std::chrono::seconds(10)));
    const double slow_moved = mixer->position_of(slow) - slow_from;
    const double fast_moved = mixer->position_of(fast) - fast_from;
    // Both are mixed in the same buffers; one buffer either way is the slack.
    EXPECT_NEAR(fast_moved, 2 * slow_moved, 0.1);
}

TEST_F(MixerTest, PrepareAllDecodesTheClipsTheScenesPointAt) {
    engine::World world;
    engine::NullAudioBackend quiet;
    // A null backend stands in while the scene is built and is withdrawn before the mixer opens,
    // so the mixer has to find the clip through the source in the world.
    engine::AudioBackend::set_current(&quiet);
    engine::GameObject* horn = world.create_object("Horn");
    horn->add_component<engine::AudioSource>()->set_clip(long_clip.get());
    engine::AudioBackend::set_current(nullptr);

    auto mixer = open();
    ASSERT_TRUE(mixer);
    mixer->prepare_all();
    EXPECT_NE(mixer->play(*long_clip, 1, false), 0u);
    // An unprepared clip would have logged a warning on play, so silence here is the proof that
    // prepare_all decoded it.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
}

TEST_F(MixerTest, AClipThatCannotBeDecodedIsReportedOnceAndStaysSilent) {
    std::ofstream(folder.path() / "broken.wav") << "not a sound";
    const engine::AudioClip broken("broken", 1.0f, folder.path() / "broken.wav");
    auto mixer = open();
    ASSERT_TRUE(mixer);
    mixer->prepare({&broken});
    EXPECT_EQ(mixer->play(broken, 1, false), 0u);
    EXPECT_EQ(mixer->play(broken, 1, true), 0u);
    // The failure is logged once over one prepare and two plays, so a clip that is asked for again
    // and again does not fill the log.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "broken.wav"));
}

TEST_F(MixerTest, CloseStopsEverythingAndLaterCallsDoNothing) {
    auto mixer = open();
    ASSERT_TRUE(mixer);
    engine::AudioBackend::set_current(mixer.get());
    const VoiceId voice = mixer->play(*long_clip, 1, true);
    mixer->close();
    EXPECT_FALSE(mixer->is_open());
    // The mixer was made current above, and close must withdraw it so that later sound calls do
    // not reach a closed device.
    EXPECT_NE(&engine::AudioBackend::current(), mixer.get());
    EXPECT_EQ(mixer->play(*long_clip, 1, true), 0u);
    mixer->stop(voice);
    mixer->pause(voice);
    mixer->resume(voice);
    mixer->set_volume(voice, 1);
    mixer->set_pitch(voice, 2);
    mixer->prepare({long_clip.get()});
    // Closing twice is allowed, as are all the calls above with an id from before the close.
    mixer->close();
    EXPECT_FALSE(mixer->is_playing(voice));
    // The device is free again.
    EXPECT_TRUE(open());
}

TEST_F(MixerTest, OnlyOneBackendHasTheDeviceAtATime) {
    auto mixer = open();
    ASSERT_TRUE(mixer);
    std::string why;
    // The first backend is still alive in this scope, so the second gets null and a reason instead
    // of a device.
    EXPECT_EQ(MixerAudioBackend::open(&why), nullptr);
    EXPECT_NE(why.find("already open"), std::string::npos);
}

TEST_F(MixerTest, FallsBackToTheDummyDriverWhenTheDefaultHasNoDevice) {
    // Replaces the driver the fixture chose. It is put back right after the open, before an
    // assertion can leave the test early.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto mixer = open();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->driver(), "dummy");
    EXPECT_TRUE(log.has(engine::LogLevel::Info, "dummy audio driver"));
    EXPECT_NE(mixer->play(*long_clip, 1, false), 0u);
}

}  // namespace
