/*
 * Enabling the object schedules PlayDelayedSound by name and disabling cancels it under the same
 * name, so the two strings must agree. The source comes from own_source, which start and playback
 * share, so whichever runs first settles it.
 */
#include "game/shell/SoundPlayer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

void SoundPlayer::describe(engine::TypeInfo<SoundPlayer>& t) {
    t.field("soundClip", &SoundPlayer::soundClip);
    t.field("delay", &SoundPlayer::delay);
    t.field("audioSource", &SoundPlayer::audioSource);
    t.op("PlayDelayedSound", &SoundPlayer::PlayDelayedSound);
}

engine::AudioSource* SoundPlayer::own_source() {
    // An assigned source is kept; a component already on the object comes next, and a new one is
    // added last.
    if (!audioSource) {
        engine::AudioSource* found = get_component<engine::AudioSource>();
        audioSource = found ? found : game_object().add_component<engine::AudioSource>();
    }
    return audioSource.get();
}

void SoundPlayer::start() {
    own_source();
}

void SoundPlayer::on_enable() {
    schedule("PlayDelayedSound", delay);
}

void SoundPlayer::on_disable() {
    cancel("PlayDelayedSound");
}

void SoundPlayer::PlayDelayedSound() {
    if (!soundClip) {
        engine::Log::warning("No sound clip assigned.");
        return;
    }
    own_source()->play_one_shot(soundClip);
    on_sound_started();
}
