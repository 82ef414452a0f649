/*
 * Submits one frame to a backend in a fixed order. Screen sizes are set first, so the canvases
 * drawn later use this frame's size, and all drawing falls between begin_frame and end_frame.
 */
#include "engine/ui/frame_pass.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/render_backend.h"
#include "engine/render/scene_lighting.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_pass.h"

namespace engine {

void submit_frame(World& world, RenderBackend& backend, glm::vec2 screen_size,
                  const FrameExtras& extras) {
    Canvas::set_root_screen_sizes(world, screen_size);
    const Camera* camera = Camera::active(world);
    FrameView view = make_frame_view(camera, screen_size);
    if (const SceneLighting* lighting = SceneLighting::active(world))
        view.lighting = lighting->lighting();
    // Runs after the lighting is filled in and before begin_frame receives the view, so the hook
    // can change both.
    if (extras.adjust_view) extras.adjust_view(view);
    backend.begin_frame(view);
    // Without an active camera the 3D part is skipped, but the screen canvases and the overlay are
    // still drawn.
    if (camera) {
        submit_meshes(world, backend);
        submit_world_canvases(world, backend);
    }
    submit_canvases(world, backend);
    if (extras.over_ui) extras.over_ui(backend);
    backend.end_frame();
}

}  // namespace engine
