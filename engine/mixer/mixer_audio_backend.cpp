/*
 * Plays decoded clips on SDL_mixer channels and hands out voice ids to steer them. play() gets the
 * chunk, picks a channel whose voice is 0, starts its sampler and records the id both in voices_
 * and on the channel; later calls find the channel again through channel_of(). The audio thread
 * reaches a sampler only through render_voice, so a channel is halted before its voice is
 * forgotten or its chunk freed.
 */
#include "engine/mixer/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/mixer/scene_clips.h"

namespace engine {

namespace {

constexpr int kBufferFrames = 1024;

// SDL_mixer's device is one per process.
bool g_device_open = false;

// The channel's own samples are replaced by its voice's, at the voice's pitch.
void SDLCALL render_voice(int /*channel*/, void* stream, int len, void* voice) {
    auto* sampler = static_cast<PitchedVoice*>(voice);
    auto* out = static_cast<int16_t*>(stream);
    // In stereo a frame is 4 bytes, so a len of 4096 asks for 1024 frames.
    const int frame_bytes = static_cast<int>(sizeof(int16_t)) * sampler->channels();
    sampler->render(out, static_cast<size_t>(len / frame_bytes));
    // A stray partial frame at the end is silence.
    std::fill(static_cast<Uint8*>(stream) + len / frame_bytes * frame_bytes,
              static_cast<Uint8*>(stream) + len, Uint8{0});
}

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64. The lower clamp matters because Mix_Volume()
// takes a negative value as a question and would leave the volume alone. NaN is caught first, as
// clamp() would let it through.
int mixer_volume(float volume) {
    const float v = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

// The audio subsystem and the mixer on the driver SDL picks (its hint, the
// SDL_AUDIODRIVER variable, or its own choice); false with the reason.
bool open_device(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void close_device() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* why) {
    std::string reason;
    auto fail = [&](std::string text) -> std::unique_ptr<MixerAudioBackend> {
        if (why) *why = std::move(text);
        return nullptr;
    };
    if (g_device_open) return fail("the sound device is already open");
    if (!open_device(reason)) {
        std::string second;
        // Override priority lets the hint win over an SDL_AUDIODRIVER variable. It is reset right
        // after the try, so a later open() looks for a real device again.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool dummy = open_device(second);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!dummy)
            return fail("no sound device (" + reason + "), and SDL's dummy driver failed too (" +
                        second + ")");
        Log::info("no sound device (" + reason +
                  "): sound plays silently on SDL's dummy audio driver");
    }
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than was asked for, so both are read
    // back and used. The format cannot vary: render_voice writes int16_t.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels < 1) {
        close_device();
        return fail("the sound device did not take 16-bit samples");
    }
    g_device_open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<MixerAudioBackend>(
        new MixerAudioBackend(driver ? driver : "", rate, channels));
}

MixerAudioBackend::MixerAudioBackend(std::string driver, int rate, int channels)
    : driver_(std::move(driver)), rate_(rate), device_channels_(channels) {
    Mix_AllocateChannels(kFirstChannels);
    for (int i = 0; i < kFirstChannels; ++i) channels_.push_back(std::make_unique<Channel>());
}

MixerAudioBackend::~MixerAudioBackend() {
    close();
}

void MixerAudioBackend::close() {
    if (!open_) return;
    if (&AudioBackend::current() == this) AudioBackend::set_current(nullptr);
    // Halting first: no channel reads a chunk once it is freed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    // With voices_ empty, channel_of() finds nothing and calls with old ids end there. The
    // samplers go after the halt too, since the effects point at them.
    voices_.clear();
    channels_.clear();
    close_device();
    open_ = false;
    g_device_open = false;
}

// ---- Clips ----

void MixerAudioBackend::prepare(const std::vector<const AudioClip*>& clips) {
    if (!open_) return;
    for (const AudioClip* clip : clips) {
        if (clip) chunk_for(*clip, false);
    }
}

void MixerAudioBackend::prepare_all() {
    if (const World* world = World::current_or_null()) prepare(clips_in_scenes(*world));
}

// A failed decode is stored like a good one, so the next lookup returns nullptr without trying the
// file again.
Mix_Chunk* MixerAudioBackend::chunk_for(const AudioClip& clip, bool warn_if_new) {
    // Clips made in code have no file; they are told apart by name.
    const std::string key = clip.path().empty() ? "#" + clip.name() : clip.path().string();
    const auto found = chunks_.find(key);
    if (found != chunks_.end()) return found->second;
    if (warn_if_new)
        Log::warning("sound " + clip.name() +
                     " was not prepared when its content loaded; decoding it now");
    return chunks_[key] = decode(clip);
}

// Mix_LoadWAV_RW converts to the device's rate, channels and format, which is why start_on() can
// read the bytes as int16_t frames and position_of() can divide by rate_. The chunk belongs to
// chunks_ until close().
Mix_Chunk* MixerAudioBackend::decode(const AudioClip& clip) {
    if (clip.path().empty()) {
        Log::error("sound " + clip.name() + " has no file to play");
        return nullptr;
    }
    SDL_RWops* file = SDL_RWFromFile(clip.path().string().c_str(), "rb");
    if (!file) {
        Log::error("sound " + clip.path().string() + ": cannot open it: " + SDL_GetError());
        return nullptr;
    }
    // The file is closed here: SDL_mixer 2.6 leaks it when asked to close a
    // file it cannot decode.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    if (!chunk)
        Log::error("sound " + clip.path().string() + ": cannot decode it: " + Mix_GetError());
    SDL_RWclose(file);
    return chunk;
}

// ---- Voices ----

VoiceId MixerAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return 0;
    // Channels of played-out one-shots are given back first, so free_channel() grows the pool only
    // when live voices fill it.
    collect_finished();
    Mix_Chunk* chunk = chunk_for(clip, true);
    if (!chunk) return 0;
    const int channel = free_channel();
    if (channel < 0) {
        Log::warning("sound " + clip.name() + " is not played: all " +
                     std::to_string(kMaxChannels) + " mixer channels are busy");
        return 0;
    }
    // The channel still has its last voice's volume, so this comes before the start and the first
    // buffer is already right.
    Mix_Volume(channel, mixer_volume(volume));
    if (!start_on(channel, *chunk, loop)) {
        Log::warning("sound " + clip.name() + " is not played: " + Mix_GetError());
        return 0;
    }
    const VoiceId id = next_voice_id();
    // Recorded only after a successful start: a failure above leaves the channel's voice at 0,
    // free for the next play().
    channels_[static_cast<size_t>(channel)]->voice = id;
    voices_[id] = channel;
    return id;
}

// The channel loops the chunk for as long as the voice lasts: the voice's
// sampler decides what is heard and when a one-shot is over, since at another
// pitch it lasts longer or shorter than the chunk.
bool MixerAudioBackend::start_on(int channel, Mix_Chunk& chunk, bool loop) {
    // The channel must be silent here. The sampler is filled before the effect is registered,
    // because the audio thread may read it once the channel plays.
    PitchedVoice& sampler = channels_[static_cast<size_t>(channel)]->sampler;
    const size_t frame_bytes = sizeof(int16_t) * static_cast<size_t>(device_channels_);
    sampler.start(reinterpret_cast<const int16_t*>(chunk.abuf), chunk.alen / frame_bytes,
                  device_channels_, loop);
    // A halted channel has dropped its effects; this makes sure of it, as a
    // second copy of the effect would read the voice twice as fast.
    Mix_UnregisterAllEffects(channel);
    if (Mix_RegisterEffect(channel, render_voice, nullptr, &sampler) == 0) return false;
    if (Mix_PlayChannel(channel, &chunk, -1) < 0) {
        Mix_UnregisterAllEffects(channel);
        return false;
    }
    return true;
}

VoiceId MixerAudioBackend::next_voice_id() {
    if (++last_voice_ == 0) ++last_voice_;  // 0 is no voice
    return last_voice_;
}

// Takes the lowest channel without a voice. With all 16 first channels busy, grow() makes 32 and
// the answer is 16, the first new one; with 256 busy it is -1.
int MixerAudioBackend::free_channel() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i]->voice == 0) return static_cast<int>(i);
    }
    const int first_new = channel_count();
    return grow() ? first_new : -1;
}

bool MixerAudioBackend::grow() {
    const int now = channel_count();
    const int wanted = std::min(now * 2, kMaxChannels);
    if (wanted <= now || Mix_AllocateChannels(wanted) != wanted) return false;
    // Each Channel has its own allocation, so samplers the audio thread is reading stay put when
    // the vector moves its pointers.
    for (int i = now; i < wanted; ++i) channels_.push_back(std::make_unique<Channel>());
    return true;
}

// Gives -1 for a voice that is forgotten or unknown. Callers test for it before they touch the
// mixer, since SDL_mixer reads channel -1 as all channels.
int MixerAudioBackend::channel_of(VoiceId voice) const {
    const auto found = voices_.find(voice);
    return found == voices_.end() ? -1 : found->second;
}

// The channel must be halted already: voice 0 marks it free, and the next play() may restart its
// sampler.
void MixerAudioBackend::forget(int channel) {
    Channel& c = *channels_[static_cast<size_t>(channel)];
    voices_.erase(c.voice);
    c.voice = 0;
}

// A played-out one-shot leaves its channel looping in silence, so it is halted here. A loop never
// reports an end and keeps its channel until it is stopped.
void MixerAudioBackend::collect_finished() {
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i]->voice != 0 && channels_[i]->sampler.ended()) {
            Mix_HaltChannel(static_cast<int>(i));
            forget(static_cast<int>(i));
        }
    }
}

void MixerAudioBackend::stop(VoiceId voice) {
    const int channel = channel_of(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    forget(channel);
}

void MixerAudioBackend::pause(VoiceId voice) {
    const int channel = channel_of(voice);
    if (channel >= 0) Mix_Pause(channel);
}

void MixerAudioBackend::resume(VoiceId voice) {
    const int channel = channel_of(voice);
    if (channel >= 0) Mix_Resume(channel);
}

void MixerAudioBackend::set_volume(VoiceId voice, float volume) {
    const int channel = channel_of(voice);
    if (channel >= 0) Mix_Volume(channel, mixer_volume(volume));
}

void MixerAudioBackend::set_pitch(VoiceId voice, float pitch) {
    const int channel = channel_of(voice);
    if (channel >= 0) channels_[static_cast<size_t>(channel)]->sampler.set_pitch(pitch);
}

// ---- Inspection ----

bool MixerAudioBackend::is_playing(VoiceId voice) const {
    const int channel = channel_of(voice);
    // The sampler is asked, not the mixer, for which the endlessly looped channel is still busy.
    return channel >= 0 && !channels_[static_cast<size_t>(channel)]->sampler.ended();
}

bool MixerAudioBackend::is_paused(VoiceId voice) const {
    const int channel = channel_of(voice);
    return channel >= 0 && Mix_Paused(channel) != 0;
}

float MixerAudioBackend::volume_of(VoiceId voice) const {
    const int channel = channel_of(voice);
    // The mixer keeps whole steps of 1/128, so a volume set as 0.3 reads back as 38 / 128 =
    // 0.296875. The -1 asks without setting.
    return channel < 0 ? 0 : static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

double MixerAudioBackend::position_of(VoiceId voice) const {
    const int channel = channel_of(voice);
    if (channel < 0 || rate_ <= 0) return 0;
    // Chunks hold frames at the device's rate: at 44100, position 22050 is 0.5 seconds, whatever
    // the pitch.
    return channels_[static_cast<size_t>(channel)]->sampler.position() / rate_;
}

}  // namespace engine
