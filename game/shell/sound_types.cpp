/*
 * Calls class_of for four sound components and the typewriter text effect, with SoundPlayer listed
 * ahead of SoundPlayer1, which derives from it.
 */
#include "game/shell/sound_types.h"

#include "game/shell/SoundController.h"
#include "game/shell/SoundPlayer.h"
#include "game/shell/SoundPlayer1.h"
#include "game/shell/soun_player.h"
#include "game/shell/typewriterUI.h"

void register_sound_types() {
    engine::class_of<SoundController>();
    engine::class_of<SoundPlayer>();
    engine::class_of<SoundPlayer1>();
    engine::class_of<soun_player>();
    engine::class_of<typewriterUI>();
}
