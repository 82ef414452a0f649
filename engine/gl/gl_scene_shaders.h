#pragma once
// The GLSL 3.30 sources of the 3D view: lit meshes, the sun's depth pass and
// the sky behind everything. The mesh shaders come in variants made with
// defines, so no pixel pays for a texture or shadow it does not have.

#include <string>

namespace engine::gl_shaders {

// The mesh shaders for a variant: textured or not, and 0 (no shadows), 1 or
// 4 shadow lookups per pixel.
std::string mesh_vertex(bool textured, int shadow_taps);
std::string mesh_fragment(bool textured, int shadow_taps);

extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Quads per side of the sky's grid: its colours are worked out per corner.
inline constexpr int kSkyGrid = 16;

}  // namespace engine::gl_shaders
