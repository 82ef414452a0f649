/*
 * Turns scene state into what a backend consumes: the camera is copied into a plain FrameView, and
 * active mesh renderers become MeshDraw calls.
 */
#include "engine/render/mesh_pass.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

FrameView make_frame_view(const Camera* camera, glm::vec2 viewport) {
    FrameView view;
    view.viewport = viewport;
    // Returning here leaves has_camera false and the matrices at identity, with the viewport
    // already filled in.
    if (!camera) return view;
    view.has_camera = true;
    view.view = camera->view_matrix();
    // 1920 by 1080 gives about 1.78; a zero height gives 1 instead of a division by zero.
    view.projection = camera->projection_matrix(viewport.y > 0 ? viewport.x / viewport.y : 1);
    view.clear_color = camera->clear_color();
    view.camera_position = camera->transform().position();
    view.near_plane = camera->near_plane();
    view.far_plane = camera->far_plane();
    return view;
}

void submit_meshes(const World& world, RenderBackend& backend) {
    for (Component* c : world.components()) {
        auto* renderer = dynamic_cast<MeshRenderer*>(c);
        if (!renderer || !renderer->is_active_and_enabled()) continue;
        MeshDraw draw;
        draw.mesh = renderer->mesh();
        draw.model = renderer->transform().local_to_world();
        const auto& materials = renderer->materials();
        if (materials.empty()) {
            backend.draw_mesh(draw);
            continue;
        }
        // Slot i draws submesh i with the same mesh and model; a null slot is still submitted,
        // with a null material.
        for (size_t i = 0; i < materials.size(); ++i) {
            draw.submesh = i;
            draw.material = materials[i];
            backend.draw_mesh(draw);
        }
    }
}

}  // namespace engine
