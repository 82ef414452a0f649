#pragma once
// One whole frame for a window or a screenshot: the active camera's view of the
// meshes and the world-space canvases, then the screen's canvases over it,
// submitted to a backend.

#include <functional>

#include <glm/vec2.hpp>

namespace engine {

class RenderBackend;
class World;
struct FrameView;

// What a front-end adds to a frame: a last touch to the view (the desktop's
// camera shake) and a layer drawn over every canvas (the ad stand-in).
struct FrameExtras {
    std::function<void(FrameView&)> adjust_view;
    std::function<void(RenderBackend&)> over_ui;
};

// The root canvases take `screen_size` (pixels) as their screen first.
void submit_frame(World& world, RenderBackend& backend, glm::vec2 screen_size,
                  const FrameExtras& extras = {});

}  // namespace engine
