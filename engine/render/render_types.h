#pragma once

namespace engine::render {

// Registers the render layer's classes (MeshRenderer, Camera, Material,
// Texture) so they are found by name before any instance exists.
void register_types();

}  // namespace engine::render
