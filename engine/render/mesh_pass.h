#pragma once
// The 3D part of a frame: the camera's view and the meshes it draws.

#include <glm/vec2.hpp>

#include "engine/render/render_backend.h"

namespace engine {

class Camera;
class World;

// The view of `camera` (nullptr: no camera, only the clear colour) for a
// viewport of that size in pixels.
FrameView make_frame_view(const Camera* camera, glm::vec2 viewport);

// One draw per material slot of every enabled MeshRenderer on an object active
// in the hierarchy, in creation order (a renderer without materials draws once
// with the fallback material).
void submit_meshes(const World& world, RenderBackend& backend);

}  // namespace engine
