#pragma once
// A SoundPlayer that also cuts its sound off maxPlayTime seconds of game time
// after it started. Deactivating the object drops a sound still waiting for
// its delay, but not the cut-off of one already playing.

#include "game/shell/SoundPlayer.h"

class SoundPlayer1 : public SoundPlayer {
    ENGINE_COMPONENT(SoundPlayer1, SoundPlayer)

    static constexpr float kMaxPlayTime = 10;

    static void describe(engine::TypeInfo<SoundPlayer1>& t);

    void StopSound();

    float maxPlayTime = kMaxPlayTime;

  protected:
    void on_sound_started() override;
};
