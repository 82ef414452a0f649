#include "engine/ui/frame_pass.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_pass.h"
#include "engine/render/render_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_pass.h"

namespace engine {

void submit_frame(World& world, RenderBackend& backend, glm::vec2 screen_size) {
    for (Component* c : world.components())
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->alive() && canvas->is_root())
            canvas->set_screen_size(screen_size);
    const Camera* camera = Camera::active(world);
    backend.begin_frame(make_frame_view(camera, screen_size));
    if (camera) submit_meshes(world, backend);
    submit_canvases(world, backend);
    backend.end_frame();
}

}  // namespace engine
