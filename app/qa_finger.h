#pragma once
// The console's finger: it taps a button as a player would, through the same
// pointer and hit test as the window. The tap lands at the centre of the
// button's drawn rectangle on a screen of the window's size; whatever is on
// top there (a full-screen ad, a banner, another element of the UI) takes it,
// and the tap is refused with a line saying what caught it.

#include <glm/vec2.hpp>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/ui_pointer.h"

namespace engine {
class Button;
class World;
}  // namespace engine

namespace cargame {

class QaFinger {
  public:
    // The window's size when it opens.
    static constexpr glm::vec2 kScreen{1280, 720};

    // Why a tap at the button's centre would not reach it (the button is
    // hidden, off the screen or covered); empty when it would.
    std::string why_not(engine::World& world, const engine::Button& button) const;
    // Presses and lifts at the button's centre in one frame: its press,
    // release and click bindings run now, through the pointer.
    void tap(engine::World& world, const engine::Button& button);

    // A finger that stays down, as for a drag: it comes down at the button's
    // centre (false when no screen canvas draws it), moves by an offset in
    // screen pixels (y up) and lifts, each one update of the pointer, as
    // frames of the window would be. The pointer holds what it pressed in
    // between.
    bool press(engine::World& world, const engine::Button& button);
    void move_by(engine::World& world, glm::vec2 offset);
    void lift(engine::World& world);

  private:
    // Where the button is drawn, in screen pixels (origin bottom-left); false
    // when no screen canvas draws it.
    static bool centre_of(const engine::World& world, const engine::Button& button,
                          glm::vec2* centre);

    // One update of the pointer with the finger at `point` (screen pixels,
    // origin bottom-left), down or not.
    void touch(engine::World& world, glm::vec2 point, bool down);

    engine::Input input_;
    engine::UiPointer pointer_;
    glm::vec2 at_{0, 0};
};

}  // namespace cargame
