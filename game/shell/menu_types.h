#pragma once
// Makes the main menu, level-panel and settings components known to the
// reflection by name.

void register_menu_types();
