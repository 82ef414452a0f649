#pragma once
// The samples one mixer channel plays, read from the decoded clip at the
// voice's pitch. SDL_mixer itself only plays a chunk at its recorded rate, so
// the channel's effect hands its buffer to render(), which resamples the
// chunk from a read position of its own: a change of pitch never jumps in the
// sound, and a loop wraps from the last sample straight into the first.
//
// Threads: start() runs on the main thread while the channel is silent;
// render() runs on the audio thread; set_pitch(), pitch(), ended() and
// position() may be called from either.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine {

class PitchedVoice {
  public:
    static constexpr float kMaxPitch = 3;

    // Plays `frames` interleaved frames of `channels` 16-bit samples from the
    // start, at pitch 1. The samples must outlive the voice's playing.
    void start(const int16_t* samples, size_t frames, int channels, bool loop);
    // Clamped to 0..kMaxPitch; NaN gives 1.
    void set_pitch(float pitch);
    float pitch() const { return pitch_.load(std::memory_order_relaxed); }
    int channels() const { return channels_; }

    // Writes `frames` frames to `out` and moves the read position on by
    // frames * pitch. Past the end of a clip that does not loop it writes
    // silence and the voice has ended.
    void render(int16_t* out, size_t frames);

    // A voice that does not loop has played to its end.
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    // The read position, in frames of the clip.
    double position() const { return published_.load(std::memory_order_relaxed); }

  private:
    int16_t sample_at(size_t frame, int channel) const;
    void write_frame(int16_t* out) const;
    void advance(double step);

    const int16_t* samples_ = nullptr;
    size_t frames_ = 0;
    int channels_ = 1;
    bool loop_ = false;
    double position_ = 0;  // audio thread only, once started
    std::atomic<float> pitch_{1};
    std::atomic<bool> ended_{false};
    std::atomic<double> published_{0};
};

}  // namespace engine
