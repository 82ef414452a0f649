#pragma once
// Makes the start-up chain, the loading screen and the reward listeners
// known to the reflection by name.

void register_startup_types();
