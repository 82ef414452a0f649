#include "engine/audio/audio_backend.h"

namespace engine {

namespace {

// Plays nothing and remembers nothing: headless runs without a sound device.
class SilentAudioBackend : public AudioBackend {
  public:
    VoiceId play(const AudioClip&, float, bool) override { return ++last_; }
    void stop(VoiceId) override {}
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void set_volume(VoiceId, float) override {}

  private:
    VoiceId last_ = 0;
};

AudioBackend* g_current = nullptr;

}  // namespace

AudioBackend& AudioBackend::current() {
    static SilentAudioBackend silent;
    return g_current ? *g_current : silent;
}

void AudioBackend::set_current(AudioBackend* backend) {
    g_current = backend;
}

}  // namespace engine
