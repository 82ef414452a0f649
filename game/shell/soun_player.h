#pragma once
// Seven sounds of a scene, each played by its own operation (ss1 plays
// sound1, ... ss7 plays sound7) from buttons or other scene events.

#include <array>
#include <cstddef>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class soun_player : public engine::Behaviour {
    ENGINE_COMPONENT(soun_player, engine::Behaviour)

    static constexpr size_t kSoundCount = 7;

    static void describe(engine::TypeInfo<soun_player>& t);

    // Plays sound number `number` (1 to 7).
    void play_sound(size_t number);

    engine::Ref<engine::AudioSource> sound1;
    engine::Ref<engine::AudioSource> sound2;
    engine::Ref<engine::AudioSource> sound3;
    engine::Ref<engine::AudioSource> sound4;
    engine::Ref<engine::AudioSource> sound5;
    engine::Ref<engine::AudioSource> sound6;
    engine::Ref<engine::AudioSource> sound7;
};
