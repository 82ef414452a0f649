#pragma once
// One whole frame for a window or a screenshot: the active camera's view of the
// meshes, then the UI canvases over it, submitted to a backend.

#include <glm/vec2.hpp>

namespace engine {

class RenderBackend;
class World;

// The root canvases take `screen_size` (pixels) as their screen first.
void submit_frame(World& world, RenderBackend& backend, glm::vec2 screen_size);

}  // namespace engine
