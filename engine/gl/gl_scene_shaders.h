#pragma once
// The GLSL 3.30 sources of the 3D view: lit meshes, the sun's depth pass and
// the sky behind everything.

namespace engine::gl_shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace engine::gl_shaders
