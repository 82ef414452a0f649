// The voice's sampler, fed directly as the mixer's effect would feed it: the
// read position moves at the pitch rate, loops wrap without a jump and
// one-shots end in silence.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/mixer/pitched_voice.h"

namespace {

// One channel counting up: sample i is i * 10.
std::vector<int16_t> ramp(size_t frames) {
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = static_cast<int16_t>(i * 10);
    return out;
}

// A whole number of sine cycles: a clip that loops without a seam.
std::vector<int16_t> sine_loop(size_t frames, int cycles) {
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<int16_t>(
            std::lround(10000 * std::sin(2 * M_PI * cycles * double(i) / double(frames))));
    return out;
}

std::vector<int16_t> render(engine::PitchedVoice& v, size_t frames, int channels = 1) {
    std::vector<int16_t> out(frames * static_cast<size_t>(channels), 1234);
    v.render(out.data(), frames);
    return out;
}

TEST(PitchedVoice, ReadsAtThePitchRate) {
    struct Case {
        float pitch;
        std::vector<int16_t> first;  // the first four frames heard
        double position;             // after 20 frames
    };
    const Case cases[] = {
        {1.0f, {0, 10, 20, 30}, 20},
        {2.0f, {0, 20, 40, 60}, 40},
        {0.5f, {0, 5, 10, 15}, 10},
        {3.0f, {0, 30, 60, 90}, 60},
    };
    const std::vector<int16_t> clip = ramp(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        engine::PitchedVoice v;
        v.start(clip.data(), clip.size(), 1, false);
        v.set_pitch(c.pitch);
        const std::vector<int16_t> out = render(v, 20);
        EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 4), c.first);
        EXPECT_DOUBLE_EQ(v.position(), c.position);
        EXPECT_FALSE(v.ended());
    }
}

TEST(PitchedVoice, PitchChangesMidwayCarryOnFromTheSamePlace) {
    const std::vector<int16_t> clip = ramp(1000);
    engine::PitchedVoice v;
    v.start(clip.data(), clip.size(), 1, true);
    render(v, 10);
    v.set_pitch(2);
    const std::vector<int16_t> out = render(v, 3);
    EXPECT_EQ(out, (std::vector<int16_t>{100, 120, 140}));
    EXPECT_DOUBLE_EQ(v.position(), 16);
}

TEST(PitchedVoice, LoopsWrapIntoTheFirstSampleWithoutAClick) {
    const std::vector<int16_t> clip = sine_loop(441, 3);
    int clip_step = 0;
    for (size_t i = 1; i < clip.size(); ++i)
        clip_step = std::max(clip_step, std::abs(clip[i] - clip[i - 1]));
    engine::PitchedVoice v;
    v.start(clip.data(), clip.size(), 1, true);
    v.set_pitch(1.7f);
    const std::vector<int16_t> out = render(v, 5000);
    EXPECT_FALSE(v.ended());
    EXPECT_LT(v.position(), clip.size());
    EXPECT_NEAR(v.position(), std::fmod(5000 * double(1.7f), 441.0), 1e-6);
    // At 1.7 times the rate no step between frames may be more than 1.7 of
    // the clip's own largest step: a jump at the wrap would be a click.
    for (size_t i = 1; i < out.size(); ++i)
        ASSERT_LE(std::abs(out[i] - out[i - 1]), clip_step * 1.7 + 2) << "at frame " << i;
}

TEST(PitchedVoice, OneShotEndsInSilence) {
    const std::vector<int16_t> clip = ramp(100);
    engine::PitchedVoice v;
    v.start(clip.data(), clip.size(), 1, false);
    v.set_pitch(2);
    const std::vector<int16_t> out = render(v, 80);
    EXPECT_TRUE(v.ended());
    EXPECT_EQ(out[49], 980);
    for (size_t i = 50; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "at frame " << i;
    EXPECT_EQ(render(v, 10), std::vector<int16_t>(10, 0));
}

TEST(PitchedVoice, StereoFramesKeepTheirChannels) {
    // Left counts up, right counts down.
    std::vector<int16_t> clip;
    for (int i = 0; i < 50; ++i) {
        clip.push_back(static_cast<int16_t>(i));
        clip.push_back(static_cast<int16_t>(-i));
    }
    engine::PitchedVoice v;
    v.start(clip.data(), 50, 2, false);
    v.set_pitch(2);
    EXPECT_EQ(render(v, 3, 2), (std::vector<int16_t>{0, 0, 2, -2, 4, -4}));
}

TEST(PitchedVoice, PitchIsClampedAndZeroHoldsTheSoundStill) {
    const std::vector<int16_t> clip = ramp(100);
    engine::PitchedVoice v;
    v.start(clip.data(), clip.size(), 1, true);
    const struct {
        float asked, kept;
    } cases[] = {{10, 3}, {-1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        v.set_pitch(c.asked);
        EXPECT_EQ(v.pitch(), c.kept) << c.asked;
    }
    render(v, 8);
    v.set_pitch(0);
    EXPECT_EQ(render(v, 10), std::vector<int16_t>(10, 0));
    EXPECT_DOUBLE_EQ(v.position(), 2);
}

TEST(PitchedVoice, AnEmptyClipIsSilentAndAnEmptyOneShotHasEnded) {
    engine::PitchedVoice loop;
    loop.start(nullptr, 0, 1, true);
    EXPECT_EQ(render(loop, 4), std::vector<int16_t>(4, 0));
    EXPECT_FALSE(loop.ended());
    engine::PitchedVoice once;
    once.start(nullptr, 10, 1, false);
    EXPECT_TRUE(once.ended());
}

}  // namespace
