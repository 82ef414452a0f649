/*
 * Models playback in game time and mirrors it to the current audio backend. A source holds one
 * main voice, which play restarts, and a list of overlapping one-shots; volume, mute, pitch and
 * pause act on them all. update moves each voice's time forward by the frame time multiplied by
 * the pitch, and the model, not the device, decides when a voice has ended. Disabling the source
 * stops everything.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

constexpr float kMaxPitch = 3;

// NaN needs its own answer because std::clamp would hand it straight back: set_volume turns it
// into silence, set_pitch into normal speed.
float clamped(float value, float lo, float hi, float if_nan) {
    return std::isnan(value) ? if_nan : std::clamp(value, lo, hi);
}

}  // namespace

// Volume, pitch and mute go through their setters so that a write reaches voices already playing.
// The clip is a plain field: the main voice keeps its own clip pointer, so a new one is heard from
// the next play.
void AudioSource::describe(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_);
    t.property<float>("volume", &AudioSource::volume, &AudioSource::set_volume);
    t.property<float>("pitch", &AudioSource::pitch, &AudioSource::set_pitch);
    t.field("loop", &AudioSource::loop_);
    t.property<bool>("mute", &AudioSource::mute, &AudioSource::set_mute);
    t.field("play_on_awake", &AudioSource::play_on_awake_);
    t.read_only<bool>("is_playing", &AudioSource::is_playing);
    t.read_only<int32_t>("play_count", &AudioSource::play_count);
    t.read_only<float>("time", &AudioSource::time);
    t.op("play", &AudioSource::play);
    t.op("pause", &AudioSource::pause);
    t.op("unpause", &AudioSource::unpause);
    t.op("stop", &AudioSource::stop);
}

void AudioSource::set_volume(float volume) {
    volume_ = clamped(volume, 0, 1, 0);
    refresh_volumes();
}

void AudioSource::set_pitch(float pitch) {
    const float before = pitch_;
    pitch_ = clamped(pitch, 0, kMaxPitch, 1);
    // Compares the clamped values, so asking for 5 while already at 3 sends nothing to the
    // backend.
    if (pitch_ != before) refresh_pitches();
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    refresh_volumes();
}

// Callers ask this before touching any state, so a refused play leaves the current voices and the
// pause as they were.
bool AudioSource::can_play(const AudioClip* clip) const {
    if (!is_active_and_enabled()) {
        Log::warning("AudioSource on " + game_object().path() +
                     " cannot play: it is disabled or its object is inactive");
        return false;
    }
    if (!clip) {
        Log::warning("AudioSource on " + game_object().path() + " has no clip to play");
        return false;
    }
    return true;
}

float AudioSource::voice_volume(const Voice& v) const {
    // The scale of a one-shot may be above 1, but the product is capped: volume 0.5 with scale 1.5
    // gives 0.75, with scale 3 it gives 1. A muted voice still runs on in time.
    return mute_ ? 0 : std::min(volume_ * v.volume_scale, 1.0f);
}

void AudioSource::refresh_volumes() {
    AudioBackend& backend = AudioBackend::current();
    if (main_playing_) backend.set_volume(main_.id, voice_volume(main_));
    for (const Voice& v : one_shots_) backend.set_volume(v.id, voice_volume(v));
}

void AudioSource::refresh_pitches() {
    AudioBackend& backend = AudioBackend::current();
    if (main_playing_) backend.set_pitch(main_.id, pitch_);
    for (const Voice& v : one_shots_) backend.set_pitch(v.id, pitch_);
}

// Voices start at pitch 1 on the backend; any other pitch is passed on at once.
void AudioSource::start_voice(Voice& v, bool loop) {
    AudioBackend& backend = AudioBackend::current();
    v.id = backend.play(*v.clip, voice_volume(v), loop);
    if (pitch_ != 1) backend.set_pitch(v.id, pitch_);
}

void AudioSource::play() {
    if (!can_play(clip_)) return;
    // Lifts the pause for the whole source, one-shots included; while paused_ is set, advance
    // returns early and the new voice would never reach its end.
    unpause();
    AudioBackend& backend = AudioBackend::current();
    // The old voice must be stopped before main_ is overwritten, as its id is held nowhere else.
    if (main_playing_) backend.stop(main_.id);
    main_ = Voice{0, clip_, 0, 1};
    start_voice(main_, loop_);
    main_playing_ = true;
    ++play_count_;
}

void AudioSource::play_one_shot(AudioClip* clip, float volume_scale) {
    if (!can_play(clip)) return;
    unpause();
    Voice v{0, clip, 0, std::isnan(volume_scale) ? 0 : std::max(volume_scale, 0.0f)};
    // Started before it is stored, because the list takes a copy and that copy must carry the
    // backend's id.
    start_voice(v, false);
    one_shots_.push_back(v);
    ++play_count_;
}

void AudioSource::pause() {
    // Pausing an idle source does nothing, so paused_ is only ever set while there is a voice to
    // resume.
    if (paused_ || (!main_playing_ && one_shots_.empty())) return;
    paused_ = true;
    AudioBackend& backend = AudioBackend::current();
    if (main_playing_) backend.pause(main_.id);
    for (const Voice& v : one_shots_) backend.pause(v.id);
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend& backend = AudioBackend::current();
    if (main_playing_) backend.resume(main_.id);
    for (const Voice& v : one_shots_) backend.resume(v.id);
}

void AudioSource::stop() {
    AudioBackend& backend = AudioBackend::current();
    if (main_playing_) backend.stop(main_.id);
    for (const Voice& v : one_shots_) backend.stop(v.id);
    main_ = Voice{};
    main_playing_ = false;
    one_shots_.clear();
    paused_ = false;
}

void AudioSource::on_enable() {
    // Only the first enabling can start the clip by itself. The flag is set even without a clip,
    // so one assigned later waits for a call to play.
    if (enabled_before_) return;
    enabled_before_ = true;
    if (play_on_awake_ && clip_) play();
}

// A disabled or deactivated source falls silent, as it would on a device.
void AudioSource::on_disable() {
    stop();
}

void AudioSource::update() {
    advance(static_cast<double>(Time::delta_time()) * pitch_);
}

bool AudioSource::reached_end(const Voice& v) const {
    // The tolerance lets a sum of frame times that lands a hair short of the length count as the
    // end.
    return v.time + kTimeEpsilon >= static_cast<double>(v.clip->length());
}

void AudioSource::advance(double seconds) {
    if (paused_) return;
    AudioBackend& backend = AudioBackend::current();
    if (main_playing_) {
        main_.time += seconds;
        const double length = main_.clip->length();
        // The overshoot is kept so a loop stays in time: a 2 s clip at 1.9 s advanced by 0.5 s
        // goes on from 0.4 s. A clip of length 0 ends even when looping, since fmod by 0 gives
        // NaN.
        if (reached_end(main_) && loop_ && length > 0) {
            main_.time = std::fmod(main_.time, length);
            // A time within the tolerance just below the length passes through fmod unchanged and
            // would count as the end again next frame, so it restarts at 0.
            if (reached_end(main_)) main_.time = 0;
        } else if (reached_end(main_)) {
            // Game time is the truth: a voice the device still plays (the time
            // scale ran slow) ends with the model.
            backend.stop(main_.id);
            main_ = Voice{};
            main_playing_ = false;
        }
    }
    // One-shots ignore loop_: each runs once and is dropped at its end, its backend voice stopped
    // first.
    for (Voice& v : one_shots_) v.time += seconds;
    std::erase_if(one_shots_, [&](const Voice& v) {
        if (!reached_end(v)) return false;
        backend.stop(v.id);
        return true;
    });
}

}  // namespace engine
