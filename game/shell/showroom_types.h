#pragma once
// Makes the showroom and the display selector known to the reflection by name.

void register_showroom_types();
