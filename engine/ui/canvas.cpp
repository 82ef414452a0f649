/*
 * Finds the root canvas of an object, hands root canvases their screen size and derives the
 * mapping from canvas pixels to the screen or the 3D world.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <glm/ext/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

bool usable(const glm::vec2& size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0;
}

}  // namespace

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.field("reference_resolution", &Canvas::reference_resolution_);
    t.field("sort_order", &Canvas::sort_order_);
    t.field("world_space", &Canvas::world_space_);
    t.property<glm::vec2>("screen_size", &Canvas::screen_size, &Canvas::set_screen_size);
    t.read_only<float>("scale_factor", &Canvas::scale_factor);
}

Canvas* Canvas::root_of(const GameObject& object) {
    Canvas* root = nullptr;
    // The walk does not stop at the first canvas; each one met higher up replaces the last, which
    // leaves the outermost.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->get_component<Canvas>()) root = c;
    return root;
}

void Canvas::set_root_screen_sizes(World& world, const glm::vec2& size) {
    for (Component* c : world.components())
        if (auto* canvas = dynamic_cast<Canvas*>(c);
            canvas && canvas->alive() && !canvas->world_space() && canvas->is_root())
            canvas->set_screen_size(size);
}

bool Canvas::is_root() const {
    return root_of(game_object()) == this;
}

void Canvas::set_screen_size(const glm::vec2& size) {
    // A refused size leaves the previous one in place, so a 0 by 0 window cannot bring the scale
    // factor down to zero.
    if (usable(size)) screen_size_ = size;
}

float Canvas::scale_factor() const {
    if (world_space_ || !usable(reference_resolution_)) return 1;
    // For a 1280 by 720 reference on a 2560 by 720 screen the ratios are 2 and 1, giving a scale
    // of about 1.41.
    return std::sqrt(screen_size_.x / reference_resolution_.x *
                     (screen_size_.y / reference_resolution_.y));
}

glm::mat4 Canvas::canvas_to_world() const {
    const glm::vec3 centre(reference_resolution_ * 0.5f, 0);
    // The shift applies before the object's own transform, so it is in canvas pixels: with a 1280
    // by 720 reference, pixel (640, 360) lands on the object's origin.
    return glm::translate(transform().local_to_world(), -centre);
}

}  // namespace engine
