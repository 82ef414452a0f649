#pragma once
// Makes the mode managers and the view controls known to the reflection by name.

void register_modes_types();
