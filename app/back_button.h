#pragma once
// The phone's keys on the desktop. Esc is the phone's back button: it presses
// the back, pause or close button the player can see, the topmost one when
// several show; where none shows it presses the quit button (the main menu's,
// which asks before the game quits). C presses the camera button of the
// driving scenes, R the way back to the road while it is offered. A button
// counts when its object's name is one of the words (or starts with one:
// "PauseButton", "Camera2"), it can be clicked and nothing covers its middle.

#include <span>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {
class Button;
class World;
}  // namespace engine

namespace cargame {

// The topmost button named by one of `names` that the player can see and
// press; nullptr when none shows. `screen_size` is the drawable size.
engine::Button* visible_button_named(engine::World& world, glm::vec2 screen_size,
                                     std::span<const std::string_view> names);
// The back, pause or close button that shows, or nullptr.
engine::Button* visible_back_button(engine::World& world, glm::vec2 screen_size);

// Each clicks its button; false when there is none.
bool press_back_button(engine::World& world, glm::vec2 screen_size);
bool press_camera_button(engine::World& world, glm::vec2 screen_size);
bool press_recover_button(engine::World& world, glm::vec2 screen_size);

}  // namespace cargame
