/*
 * Picks the camera to draw with and turns its transform and lens settings into matrices. A linear
 * scan of the world's components finds the camera; view_matrix and projection_matrix compute
 * afresh on each call, so they follow any change at once.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Camera::describe(TypeInfo<Camera>& t) {
    t.field("field_of_view", &Camera::field_of_view_);
    t.field("near", &Camera::near_);
    t.field("far", &Camera::far_);
    t.field("depth", &Camera::depth_);
    t.field("clear_color", &Camera::clear_color_);
}

Camera* Camera::active() {
    World* world = World::current_or_null();
    return world ? active(*world) : nullptr;
}

Camera* Camera::active(const World& world) {
    Camera* best = nullptr;
    for (Component* c : world.components()) {
        auto* camera = dynamic_cast<Camera*>(c);
        if (!camera || !camera->is_active_and_enabled()) continue;
        // Strictly greater, so of two cameras at equal depth the one met first in components()
        // stays.
        if (!best || camera->depth_ > best->depth_) best = camera;
    }
    return best;
}

void Camera::set_clip_planes(float near_plane, float far_plane) {
    near_ = near_plane;
    far_ = far_plane;
}

glm::mat4 Camera::view_matrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

// Zero, negative, NaN and infinite ratios all become 1; the form !(aspect > 0) catches NaN, which
// fails every ordered comparison.
glm::mat4 Camera::projection_matrix(float aspect) const {
    // A minimised window has no height: keep the matrix finite.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    return glm::perspectiveLH_NO(glm::radians(field_of_view_), aspect, near_, far_);
}

}  // namespace engine
