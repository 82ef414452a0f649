/*
 * Logs each backend call in order, so a test can read back what was asked for. Each play also adds
 * a clip name to a second list, where later calls find the clip of a voice by its id. clear()
 * leaves that list alone, so ids keep rising after the log is emptied.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"

namespace engine {

VoiceId NullAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
    voice_clips_.push_back(clip.name());
    const auto voice = static_cast<VoiceId>(voice_clips_.size());
    calls_.push_back({Op::Play, voice, clip.name(), volume, loop});
    return voice;
}

void NullAudioBackend::stop(VoiceId voice) {
    calls_.push_back({Op::Stop, voice, clip_of(voice)});
}
void NullAudioBackend::pause(VoiceId voice) {
    calls_.push_back({Op::Pause, voice, clip_of(voice)});
}
void NullAudioBackend::resume(VoiceId voice) {
    calls_.push_back({Op::Resume, voice, clip_of(voice)});
}

void NullAudioBackend::set_volume(VoiceId voice, float volume) {
    calls_.push_back({Op::Volume, voice, clip_of(voice), volume});
}

void NullAudioBackend::set_pitch(VoiceId voice, float pitch) {
    calls_.push_back({Op::Pitch, voice, clip_of(voice), 0, false, pitch});
}

int NullAudioBackend::count(Op op) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [op](const Call& c) { return c.op == op; }));
}

std::string NullAudioBackend::clip_of(VoiceId voice) const {
    // Ids start at 1, so voice 3 reads index 2; 0 or an id not handed out gives an empty name.
    return voice >= 1 && voice <= voice_clips_.size() ? voice_clips_[voice - 1] : std::string();
}

}  // namespace engine
