/*
 * Resamples a decoded clip into the mixer's buffers by stepping a fractional read position.
 * start() sets the voice up while its channel is silent; then, for each frame, render() has
 * write_frame() interpolate and advance() move on by the pitch, until the buffer is full or a
 * one-shot is over. From then on the threads share only the atomics.
 */
#include "engine/mixer/pitched_voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PitchedVoice::start(const int16_t* samples, size_t frames, int channels, bool loop) {
    samples_ = samples;
    frames_ = samples ? frames : 0;
    channels_ = std::max(channels, 1);
    loop_ = loop;
    position_ = 0;
    pitch_.store(1, std::memory_order_relaxed);
    published_.store(0, std::memory_order_relaxed);
    // A one-shot without frames is over at once; a loop without frames plays silence and never
    // ends.
    ended_.store(!loop && frames_ == 0, std::memory_order_release);
}

void PitchedVoice::set_pitch(float pitch) {
    pitch_.store(std::isnan(pitch) ? 1 : std::clamp(pitch, 0.0f, kMaxPitch),
                 std::memory_order_relaxed);
}

// The frame after the last is the first again for a loop, silence otherwise.
int16_t PitchedVoice::sample_at(size_t frame, int channel) const {
    if (frame >= frames_) {
        if (!loop_) return 0;
        frame %= frames_;
    }
    return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)];
}

// Linear interpolation between the two frames around the read position.
void PitchedVoice::write_frame(int16_t* out) const {
    const auto whole = static_cast<size_t>(position_);
    const double part = position_ - static_cast<double>(whole);
    for (int c = 0; c < channels_; ++c) {
        const double a = sample_at(whole, c);
        const double b = sample_at(whole + 1, c);
        // At position 2.25, between samples 100 and 200, this gives 125. After a one-shot's last
        // frame b is 0.
        out[c] = static_cast<int16_t>(std::lround(a + (b - a) * part));
    }
}

void PitchedVoice::advance(double step) {
    position_ += step;
    if (position_ < static_cast<double>(frames_)) return;
    if (loop_) {
        // A step can be longer than the clip: with 2 frames, position 1 and step 3 give 4, which
        // wraps to 0.
        position_ = std::fmod(position_, static_cast<double>(frames_));
    } else {
        ended_.store(true, std::memory_order_release);
    }
}

void PitchedVoice::render(int16_t* out, size_t frames) {
    const size_t width = static_cast<size_t>(channels_);
    std::fill(out, out + frames * width, int16_t{0});
    // Read once, so a new pitch is heard from the next buffer on.
    const double step = pitch();
    // Pitch 0 holds the sound still: nothing is heard and nothing is read.
    if (frames_ == 0 || step <= 0) return;
    for (size_t i = 0; i < frames && !ended_.load(std::memory_order_relaxed); ++i) {
        write_frame(out + i * width);
        advance(step);
    }
    published_.store(position_, std::memory_order_relaxed);
}

}  // namespace engine
