#include "game/shell/SoundController.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace sound_controller {

// The source, or null with one error naming the field (the same content
// mistake is not repeated every press).
engine::AudioSource* source(const SoundController& c, const engine::Ref<engine::AudioSource>& ref,
                            const char* field, bool& reported) {
    engine::AudioSource* s = ref.get();
    if (!s && !reported) {
        reported = true;
        engine::Log::error("SoundController on " + c.game_object().path() + ": " + field +
                           " is not set");
    }
    return s;
}

}  // namespace sound_controller

void SoundController::describe(engine::TypeInfo<SoundController>& t) {
    t.static_field("isMusic", &SoundController::isMusic);
    t.static_field("isSound", &SoundController::isSound);
    t.static_field("Instance", &SoundController::Instance);
    t.field("click", &SoundController::click);
    t.field("BGMusic", &SoundController::BGMusic);
    t.field("musicOff", &SoundController::musicOff);
    t.field("musicOn", &SoundController::musicOn);
    t.field("soundOff", &SoundController::soundOff);
    t.field("soundOn", &SoundController::soundOn);
    t.op("Music", &SoundController::Music);
    t.op("Sound", &SoundController::Sound);
    t.op("PlayClick", &SoundController::PlayClick);
}

void SoundController::start() {
    SoundController* previous = Instance.get();
    if (previous && previous != this) engine::destroy(&previous->game_object());
    // Two controllers on one object: the older one took this one with it.
    if (!alive()) return;
    Instance = this;
    // Both switches turn on from off: every scene starts with music and clicks.
    isMusic = false;
    isSound = false;
    Music();
    Sound();
}

void SoundController::Music() {
    isMusic = !isMusic;
    if (engine::AudioSource* music =
            sound_controller::source(*this, BGMusic, "BGMusic", music_unset_reported_)) {
        if (isMusic)
            music->play();
        else
            music->pause();
    }
    engine::set_active(musicOn, isMusic);
    engine::set_active(musicOff, !isMusic);
}

void SoundController::Sound() {
    isSound = !isSound;
    engine::set_active(soundOn, isSound);
    engine::set_active(soundOff, !isSound);
}

void SoundController::PlayClick() {
    if (!isSound) return;
    if (engine::AudioSource* s =
            sound_controller::source(*this, click, "click", click_unset_reported_))
        s->play();
}
