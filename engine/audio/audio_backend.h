#pragma once
// The sound seam. AudioSource keeps the playback model in game time and tells
// the current backend when a voice starts, stops, pauses, resumes or changes
// volume. Without a backend set, a silent one is used; the null backend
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

    static AudioBackend& current();
    // The caller keeps the backend alive while it is current; nullptr goes
    // back to the silent one.
    static void set_current(AudioBackend* backend);
};

}  // namespace engine
