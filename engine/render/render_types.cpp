/*
 * Registers the render layer's types at a time the caller chooses; a type left off this list is
 * not registered by this call.
 */
#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_lighting.h"
#include "engine/render/texture.h"

namespace engine::render {

void register_types() {
    class_of<MeshRenderer>();
    class_of<Camera>();
    class_of<SceneLighting>();
    class_of<Material>();
    class_of<Texture>();
}

}  // namespace engine::render
