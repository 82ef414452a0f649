#pragma once
// A component that follows the finger holding its object's button down
// (a steering wheel turned by a drag): UiPointer tells it where the press
// came, where the finger is on every frame of the hold, and when the hold
// ends, with the button's own press and release. Points are in screen
// pixels, origin bottom-left, as the canvases lay out.

#include <glm/vec2.hpp>

namespace engine {

class PointerDragHandler {
  public:
    virtual void on_pointer_down(glm::vec2 point) = 0;
    virtual void on_pointer_drag(glm::vec2 point) = 0;
    virtual void on_pointer_up() = 0;

  protected:
    PointerDragHandler() = default;
    PointerDragHandler(const PointerDragHandler&) = default;
    PointerDragHandler& operator=(const PointerDragHandler&) = default;
    ~PointerDragHandler() = default;
};

}  // namespace engine
