#pragma once
// Makes the sound and text-effect components known to the reflection by name.

void register_sound_types();
