#pragma once
// What a projection matrix says about its camera, read from the matrix so it
// always matches it: the engine's cameras are left-handed (looking along +Z
// of their view space), but a right-handed one (looking along -Z) works too.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace engine {

// +1 when the camera looks along +Z of its view space, -1 along -Z.
float projection_forward_sign(const glm::mat4& projection);
// The near and far distances, perspective or orthographic (GL clip space).
glm::vec2 projection_clip_planes(const glm::mat4& projection);
// Half the view's width and height per metre of depth (perspective) or in
// metres (orthographic).
glm::vec2 projection_half_extent(const glm::mat4& projection);
bool projection_is_orthographic(const glm::mat4& projection);

}  // namespace engine
