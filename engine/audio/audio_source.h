#pragma once
// Plays clips on a game object. Playback is modelled in game time: a 2 s clip
// stops 2 s of game time after play() (it holds while the time scale is 0),
// unless it loops. The current AudioBackend is told about every voice so the
// desktop build can play the sound itself.

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource, Behaviour)
    static void describe(TypeInfo<AudioSource>& t);

    AudioClip* clip() const { return clip_; }
    // Takes effect at the next play(); a clip already playing carries on.
    void set_clip(AudioClip* clip) { clip_ = clip; }
    float volume() const { return volume_; }
    void set_volume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    // Playback rate, clamped to 0..3 (NaN gives 1); playing voices follow it.
    void set_pitch(float pitch);
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void set_mute(bool mute);
    bool play_on_awake() const { return play_on_awake_; }
    void set_play_on_awake(bool on) { play_on_awake_ = on; }

    // The main clip (started by play()) is playing and not paused; one-shots
    // do not count.
    bool is_playing() const { return main_playing_ && !paused_; }
    // Sounds started by play() and play_one_shot().
    int32_t play_count() const { return play_count_; }
    // Position in the main clip, seconds.
    float time() const { return static_cast<float>(main_.time); }

    // Restarts the main clip from the beginning. A source that is disabled or
    // on an inactive object does not play (a warning says so).
    void play();
    // Pauses and resumes the main clip and the one-shots.
    void pause();
    void unpause();
    // Stops the main clip and the one-shots; the position goes back to 0.
    void stop();
    // Plays `clip` once beside the main clip, at volume() * volume_scale.
    void play_one_shot(AudioClip* clip, float volume_scale = 1);

    void on_enable() override;
    void on_disable() override;
    void update() override;

  private:
    struct Voice {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        double time = 0;
        float volume_scale = 1;
    };

    bool can_play(const AudioClip* clip) const;
    float voice_volume(const Voice& v) const;
    void refresh_volumes();
    void refresh_pitches();
    void start_voice(Voice& v, bool loop);
    void advance(double seconds);
    bool reached_end(const Voice& v) const;

    AudioClip* clip_ = nullptr;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool play_on_awake_ = true;

    Voice main_;
    bool main_playing_ = false;
    std::vector<Voice> one_shots_;
    bool paused_ = false;
    bool enabled_before_ = false;
    int32_t play_count_ = 0;
};

}  // namespace engine
