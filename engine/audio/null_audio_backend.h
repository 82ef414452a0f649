#pragma once
// A backend that plays nothing and records every call, for tests.

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
  public:
    enum class Op { Play, Stop, Pause, Resume, Volume, Pitch };
    struct Call {
        Op op;
        VoiceId voice;
        std::string clip;   // the clip the voice plays
        float volume = 0;   // Play and Volume
        bool loop = false;  // Play
        float pitch = 1;    // Pitch
    };

    VoiceId play(const AudioClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void set_volume(VoiceId voice, float volume) override;
    void set_pitch(VoiceId voice, float pitch) override;

    const std::vector<Call>& calls() const { return calls_; }
    int count(Op op) const;
    void clear() { calls_.clear(); }

  private:
    std::string clip_of(VoiceId voice) const;

    std::vector<Call> calls_;
    std::vector<std::string> voice_clips_;  // by voice id - 1
};

}  // namespace engine
