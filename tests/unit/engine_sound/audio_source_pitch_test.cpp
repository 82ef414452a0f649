// An AudioSource passes its pitch on to the backend: to a voice as it starts
// (voices start at 1, so only another pitch is sent) and to every playing
// voice when it changes.

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

using Op = engine::NullAudioBackend::Op;

class SourcePitchTest : public ::testing::Test {
  protected:
    SourcePitchTest() {
        engine::AudioBackend::set_current(&backend);
        source = world.create_object("Horn")->add_component<engine::AudioSource>();
        source->set_play_on_awake(false);
        source->set_clip(&horn);
    }
    ~SourcePitchTest() override { engine::AudioBackend::set_current(nullptr); }

    std::vector<engine::NullAudioBackend::Call> pitch_calls() const {
        std::vector<engine::NullAudioBackend::Call> out;
        for (const auto& c : backend.calls())
            if (c.op == Op::Pitch) out.push_back(c);
        return out;
    }

    engine::NullAudioBackend backend;
    engine::World world;
    engine::AudioClip horn{"horn", 2.0f};
    engine::AudioClip beep{"beep", 0.5f};
    engine::AudioSource* source = nullptr;
};

TEST_F(SourcePitchTest, AVoiceStartsAtTheSourcesPitch) {
    source->play();
    EXPECT_TRUE(pitch_calls().empty());  // 1 is where every voice starts

    source->set_pitch(1.5f);
    source->play();
    source->play_one_shot(&beep);
    const auto calls = backend.calls();
    ASSERT_EQ(pitch_calls().size(), 3u);
    // Each new voice hears its pitch right after it starts.
    for (size_t i = 1; i < calls.size(); ++i) {
        if (calls[i - 1].op == Op::Play) {
            EXPECT_EQ(calls[i].op, Op::Pitch);
            EXPECT_EQ(calls[i].voice, calls[i - 1].voice);
            EXPECT_FLOAT_EQ(calls[i].pitch, 1.5f);
        }
    }
}

TEST_F(SourcePitchTest, PlayingVoicesFollowAChangeAndOnlyAChange) {
    source->play();
    source->play_one_shot(&beep);
    backend.clear();
    const struct {
        float asked, sent;
    } cases[] = {{2, 2}, {5, 3}, {-1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        backend.clear();
        source->set_pitch(c.asked);
        const auto calls = pitch_calls();
        ASSERT_EQ(calls.size(), 2u);  // the main clip and the one-shot
        EXPECT_NE(calls[0].voice, calls[1].voice);
        for (const auto& call : calls) EXPECT_FLOAT_EQ(call.pitch, c.sent);
    }
    backend.clear();
    source->set_pitch(1);
    EXPECT_TRUE(pitch_calls().empty());
}

TEST_F(SourcePitchTest, AStoppedSourceSendsNothing) {
    source->play();
    source->stop();
    backend.clear();
    source->set_pitch(2);
    EXPECT_TRUE(backend.calls().empty());
    EXPECT_FLOAT_EQ(source->pitch(), 2);
}

}  // namespace
