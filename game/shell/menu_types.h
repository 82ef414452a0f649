#pragma once
// Makes the main menu and level-panel components known to the reflection by name.

void register_menu_types();
