#pragma once
// The phone's back button on the desktop (Esc): it presses the back, pause or
// close button the player can see, the topmost one when several show. A
// button counts when its object's name is one of those words (or starts with
// one: "PauseButton"), it can be clicked and nothing covers its middle.

#include <glm/vec2.hpp>

namespace engine {
class Button;
class World;
}  // namespace engine

namespace cargame {

// nullptr when no such button shows. `screen_size` is the drawable size.
engine::Button* visible_back_button(engine::World& world, glm::vec2 screen_size);
// Clicks it; false when there is none.
bool press_back_button(engine::World& world, glm::vec2 screen_size);

}  // namespace cargame
