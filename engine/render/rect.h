#pragma once
// A rectangle in screen pixels. The origin is the bottom-left corner of the
// screen and y grows upwards, as UI layouts are written; a backend drawing
// top-down flips it.

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
