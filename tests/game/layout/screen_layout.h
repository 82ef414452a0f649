#pragma once
// What a player sees of the UI on one screen, in drawing order, and the rules
// every screen of the game keeps (each broken rule is one line of text):
//
// - The topmost dimming panel (a full-screen image that shows and takes the
//   pointer) hides what is drawn before it; only what is drawn after it is
//   on screen, and every button drawn after it belongs to it (nothing, the
//   badge included, floats over a dimmed screen).
// - Every button on screen lies inside the screen, a tap at its centre
//   reaches it through the real pointer's hit test, and nothing drawn after
//   it that takes the pointer lies over any part of it: controls sit beside
//   each other, never over.
// - No readout on screen (a text or a small image that takes no tap: the
//   speed, a counter, a sign) meets a button it is not part of.
// - No button, text or small image on screen (titles, balances, counters,
//   icons) meets a banner on screen. Backdrops (half the screen or more) and
//   see-through images are not counted.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/rect.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace adnet {
struct PlacedBanner;
}

namespace layout {

struct Element {
    const engine::GameObject* object = nullptr;
    engine::Rect rect;
};

// Everything the UI pass draws at this screen size, in drawing order.
std::vector<Element> drawn_elements(engine::World& world, glm::vec2 screen);

// The broken rules, one line each, with `banners` on screen.
std::vector<std::string> layout_faults(engine::World& world, glm::vec2 screen,
                                       const std::vector<adnet::PlacedBanner>& banners);

}  // namespace layout
