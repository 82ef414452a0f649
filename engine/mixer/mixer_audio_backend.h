#pragma once
// Sound on the desktop through SDL2_mixer. Each voice plays on a mixer
// channel of its own (more channels are made when all are busy); the
// channel's samples come from a PitchedVoice, so pitch, looping and the end
// of a one-shot are the voice's own. A one-shot that has played out is
// forgotten at the next play() or collect_finished(); ids of forgotten or
// unknown voices do nothing, whatever now plays on their old channel.
//
// SDL_mixer has one device per process: only one backend is open at a time.
// Everything but the audio thread's rendering runs on the main thread.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/mixer/pitched_voice.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
  public:
    static constexpr int kFirstChannels = 16;
    static constexpr int kMaxChannels = 256;

    // Opens the sound device; when the default driver has none, SDL's dummy
    // driver (silent, in real time) is tried once and an info line says so.
    // nullptr, with the reason in *why, when neither opens.
    static std::unique_ptr<MixerAudioBackend> open(std::string* why);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // Stops every voice, frees the decoded clips and the device; stops being
    // the current backend. Afterwards every call does nothing.
    void close();
    bool is_open() const { return open_; }
    // The SDL audio driver in use ("dummy" when no device was found).
    const std::string& driver() const { return driver_; }

    // Decodes the clips now, so no frame waits for a file. A clip that cannot
    // be decoded is reported once and stays silent.
    void prepare(const std::vector<const AudioClip*>& clips);
    // Decodes every clip the loaded scenes point at.
    void prepare_all();

    VoiceId play(const AudioClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void set_volume(VoiceId voice, float volume) override;
    void set_pitch(VoiceId voice, float pitch) override;

    // Forgets the one-shots that have played to their end.
    void collect_finished();

    // The voice is known and has not played out (paused voices included).
    bool is_playing(VoiceId voice) const;
    bool is_paused(VoiceId voice) const;
    // The channel's volume as the mixer has it, 0..1; 0 for an unknown voice.
    float volume_of(VoiceId voice) const;
    // Seconds into the clip, at the clip's own rate; 0 for an unknown voice.
    double position_of(VoiceId voice) const;
    int channel_count() const { return static_cast<int>(channels_.size()); }

  private:
    struct Channel {
        VoiceId voice = 0;
        PitchedVoice sampler;
    };

    MixerAudioBackend(std::string driver, int rate, int channels);

    Mix_Chunk* chunk_for(const AudioClip& clip, bool warn_if_new);
    Mix_Chunk* decode(const AudioClip& clip);
    int free_channel();
    bool grow();
    int channel_of(VoiceId voice) const;
    VoiceId next_voice_id();
    bool start_on(int channel, Mix_Chunk& chunk, bool loop);
    void forget(int channel);

    std::string driver_;
    int rate_;
    int device_channels_;
    bool open_ = true;
    VoiceId last_voice_ = 0;
    // Decoded clips by file; nullptr for one that failed, so it is reported once.
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<std::unique_ptr<Channel>> channels_;
    std::unordered_map<VoiceId, int> voices_;  // voice -> channel
};

}  // namespace engine
