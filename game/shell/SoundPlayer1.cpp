/*
 * Once the base class has started its clip, on_sound_started schedules StopSound, which stops the
 * source both classes share.
 */
#include "game/shell/SoundPlayer1.h"

void SoundPlayer1::describe(engine::TypeInfo<SoundPlayer1>& t) {
    t.field("maxPlayTime", &SoundPlayer1::maxPlayTime);
    t.op("StopSound", &SoundPlayer1::StopSound);
}

void SoundPlayer1::on_sound_started() {
    schedule("StopSound", maxPlayTime);
}

void SoundPlayer1::StopSound() {
    if (engine::AudioSource* source = audioSource.get()) source->stop();
}
