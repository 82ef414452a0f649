#pragma once
// Makes every class of the game known to the reflection by name before any
// content is read: the engine's now; each package and each layer of the game
// adds its own registration call here.

namespace cargame {

void register_game_types();

}  // namespace cargame
