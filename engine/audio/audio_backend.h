#pragma once
// The sound seam. AudioSource keeps the playback model in game time and tells
// the current backend when a voice starts, stops, pauses, resumes or changes
// volume or pitch. Without a backend set, a silent one is used; the null backend
// records the calls for tests; the desktop build sets a mixer backend.

#include <cstdint>

namespace engine {

class AudioClip;

// A playing sound as the backend knows it; 0 is no voice.
using VoiceId = uint32_t;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual VoiceId play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void set_volume(VoiceId voice, float volume) = 0;
    // Playback rate, 0..3 (1 is the clip as recorded); a voice starts at 1.
    // A backend that makes no sound has nothing to change: the default does
    // nothing, and every backend that plays or records voices overrides it.
    virtual void set_pitch(VoiceId /*voice*/, float /*pitch*/) {}

    static AudioBackend& current();
    // The caller keeps the backend alive while it is current; nullptr goes
    // back to the silent one.
    static void set_current(AudioBackend* backend);
};

}  // namespace engine
