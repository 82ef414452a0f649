#pragma once
// A view into the scene. The window draws through Camera::active(): the enabled
// camera on an active object with the highest depth.
//
// The world is left-handed like the transforms: +X right, +Y up, +Z forward.

#include <glm/mat4x4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

class World;

class Camera : public Behaviour {
    ENGINE_COMPONENT(Camera, Behaviour)
    static void describe(TypeInfo<Camera>& t);

    // Ties in depth go to the camera made first; nullptr when none is usable.
    static Camera* active();
    static Camera* active(const World& world);

    void set_field_of_view(float degrees) { field_of_view_ = degrees; }  // vertical
    float near_plane() const { return near_; }
    float far_plane() const { return far_; }
    void set_clip_planes(float near_plane, float far_plane);
    float depth() const { return depth_; }
    void set_depth(float depth) { depth_ = depth; }
    const Color& clear_color() const { return clear_color_; }
    void set_clear_color(const Color& c) { clear_color_ = c; }

    glm::mat4 view_matrix() const;
    // OpenGL clip space (depth -1 to 1) for a viewport of that width / height.
    glm::mat4 projection_matrix(float aspect) const;

  private:
    float field_of_view_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    float depth_ = 0;
    Color clear_color_{0.19f, 0.3f, 0.47f, 1};
};

}  // namespace engine
