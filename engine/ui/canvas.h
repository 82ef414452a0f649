#pragma once
// The root of a UI tree. A canvas covers the screen; its layout is written for
// the reference resolution and scaled to the screen by scale_factor(). Canvases
// inside another canvas are laid out as part of it (their sort order is not
// used); root canvases draw in sort_order, lowest first.
//
// A world-space root canvas is drawn in the 3D view instead, as a sign on its
// object (a car's number plate): its screen is its reference resolution
// (scale 1), it is laid out in those pixels as any canvas is, and canvas pixel
// (x, y) is the object's local point (x - width / 2, y - height / 2, 0), so the
// object's scale is its size in metres per pixel. The world is left-handed
// (+X right, +Y up, +Z forward): the canvas reads correctly seen looking along
// its object's +Z, like a sign facing -Z, and is not drawn from behind, where
// it would read mirrored. What stands in front of it hides it; it takes no
// clicks. Inside another canvas the flag is not used.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/render/rect.h"

namespace engine {

class World;

class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas, Behaviour)
    static void describe(TypeInfo<Canvas>& t);

    // The screen assumed until the window says otherwise.
    static constexpr float kDefaultWidth = 1280;
    static constexpr float kDefaultHeight = 720;

    // The outermost canvas on `object` or above it; nullptr when there is none.
    static Canvas* root_of(const GameObject& object);
    // Gives every screen-space root canvas of the world `size` as its screen.
    static void set_root_screen_sizes(World& world, const glm::vec2& size);
    bool is_root() const;

    const glm::vec2& reference_resolution() const { return reference_resolution_; }
    void set_reference_resolution(const glm::vec2& r) { reference_resolution_ = r; }
    int32_t sort_order() const { return sort_order_; }
    void set_sort_order(int32_t order) { sort_order_ = order; }
    bool world_space() const { return world_space_; }
    void set_world_space(bool on) { world_space_ = on; }
    // The size of the screen the canvas is drawn on, in pixels (the window
    // sets it each frame; a world-space canvas's is its reference resolution).
    // Sizes that are not positive are refused.
    const glm::vec2& screen_size() const {
        return world_space_ ? reference_resolution_ : screen_size_;
    }
    void set_screen_size(const glm::vec2& size);

    // Matches width and height equally: the geometric mean of the two ratios
    // of screen to reference size (1 when the reference is unusable).
    float scale_factor() const;
    Rect screen_rect() const { return {0, 0, screen_size().x, screen_size().y}; }
    // A world-space canvas's pixels to world space (see above).
    glm::mat4 canvas_to_world() const;

  private:
    glm::vec2 reference_resolution_{kDefaultWidth, kDefaultHeight};
    int32_t sort_order_ = 0;
    bool world_space_ = false;
    glm::vec2 screen_size_{kDefaultWidth, kDefaultHeight};
};

}  // namespace engine
