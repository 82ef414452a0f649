#pragma once
// The background music and the music and sound switches of a scene, with
// their on and off icons. The switches are not saved: every scene's
// controller starts with both on. The sound switch only gates the click
// sounds; every other sound of the game plays regardless.

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class SoundController : public engine::Behaviour {
    ENGINE_COMPONENT(SoundController, engine::Behaviour)

    static inline bool isMusic = false;
    static inline bool isSound = false;
    static inline engine::Ref<SoundController> Instance;

    static void describe(engine::TypeInfo<SoundController>& t);

    void start() override;

    // The music switch: pauses or plays BGMusic and swaps its icons.
    void Music();
    // The sound switch: swaps its icons; PlayClick follows it.
    void Sound();
    void PlayClick();

    engine::Ref<engine::AudioSource> click;
    engine::Ref<engine::AudioSource> BGMusic;
    engine::Ref<engine::GameObject> musicOff;
    engine::Ref<engine::GameObject> musicOn;
    engine::Ref<engine::GameObject> soundOff;
    engine::Ref<engine::GameObject> soundOn;

  private:
    bool music_unset_reported_ = false;
    bool click_unset_reported_ = false;
};
