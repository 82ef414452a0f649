#pragma once
// Plays one sound a set time of game time after its object becomes active,
// as a one-shot on the object's own audio source (added when the object has
// none). Deactivating the object before the delay is over drops the sound.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class SoundPlayer : public engine::Behaviour {
    ENGINE_COMPONENT(SoundPlayer, engine::Behaviour)

    static void describe(engine::TypeInfo<SoundPlayer>& t);

    void start() override;
    void on_enable() override;
    void on_disable() override;

    void PlayDelayedSound();

    engine::AudioClip* soundClip = nullptr;
    float delay = 0;

  protected:
    // Runs once the sound has started.
    virtual void on_sound_started() {}

    // The object's source; taken (or added) here when a delay of 0 fires
    // before start.
    engine::AudioSource* own_source();

    engine::Ref<engine::AudioSource> audioSource;
};
