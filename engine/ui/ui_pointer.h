#pragma once
// The mouse or finger on the UI. Once a frame it takes the frame's presses and
// lifts in the order they came, each hit-tested where it happened (so a press
// and a lift inside one frame are a tap), then finds what is under the
// pointer with the UI pass's own walk (the last object drawn there is on top):
// the topmost image or text that is a raycast target, or a button's object,
// takes the pointer, and the button it belongs to (on that object or above
// it) is hovered. A button pressed down clicks when the pointer is released
// over it again; released anywhere else, or no longer clickable meanwhile, it
// clicks nothing.
//
// The pressed button is held from the press until the pointer lifts
// (anywhere: a pedal lets go when the finger slides off it) or the button can
// no longer be clicked (hidden, disabled, not interactable). Its press runs
// when the pointer comes down, its release once when the hold ends, and on a
// lift over the button the click runs after the release. A held button that
// is destroyed is forgotten: nothing of it runs. Drag handlers on the held
// button's object (PointerDragHandler) hear the press with its point, the
// pointer's place on every update of the hold, and the end of the hold.

#include <glm/vec2.hpp>

#include "engine/core/ref.h"

namespace engine {

class Button;
class GameObject;
class Input;
class World;

class UiPointer {
  public:
    // Once a frame, after the window's events. `screen_size` is the drawable
    // size in pixels; the root canvases take it as their screen, as the
    // frame's drawing does. Presses, releases and clicks run their bindings
    // from here.
    void update(World& world, const Input& input, glm::vec2 screen_size);

    // The object that took the pointer this frame (nullptr: none), the button
    // it belongs to, and the button held down since the press.
    const GameObject* target() const;
    Button* hovered() const;
    Button* held() const;

    // What takes the pointer at a point of the screen (pixels, origin
    // bottom-left, as the canvases lay out), and the button that is hovered there.
    static const GameObject* object_at(const World& world, glm::vec2 point);
    static Button* button_at(const World& world, glm::vec2 point);

  private:
    static glm::vec2 to_ui(glm::vec2 window_point, glm::vec2 screen_size);
    void press_on(Button* over, glm::vec2 point);
    void lift_over(Button* over);
    void show_looks(Button* over);

    Ref<const GameObject> target_;
    Ref<Button> hovered_;
    Ref<Button> held_;
};

}  // namespace engine
