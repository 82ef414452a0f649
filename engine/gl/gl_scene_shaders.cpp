#include "engine/gl/gl_scene_shaders.h"

namespace engine::gl_shaders {

namespace {

// The sunlight's angle is worked out per corner: meshes are low-poly and
// lit by the sun and ambient light alone, so it looks the same, and the
// pixels are left the shadow lookup and the fog.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform vec3 u_camera;
uniform vec3 u_sun_direction;
out vec3 v_from_camera;
out float v_facing;
#ifdef TEXTURED
uniform vec2 u_tiling;
uniform vec2 u_offset;
out vec2 v_uv;
#endif
#if SHADOW_TAPS > 0
uniform mat4 u_light_matrix;
uniform float u_shadow_bias;
out vec3 v_shadow;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_from_camera = world.xyz - u_camera;
    v_facing = max(dot(normalize(u_normal_matrix * a_normal), -u_sun_direction), 0.0);
#ifdef TEXTURED
    v_uv = a_uv * u_tiling + u_offset;
#endif
#if SHADOW_TAPS > 0
    // The sun's projection is orthographic: map coordinates are linear.
    vec4 light = u_light_matrix * world;
    v_shadow = light.xyz / light.w * 0.5 + 0.5;
    // Surfaces turned away from the sun need more bias against acne.
    v_shadow.z -= u_shadow_bias * (1.0 + 2.0 * (1.0 - v_facing));
#endif
    gl_Position = u_view_projection * world;
}
)";

const char* const kMeshFragmentBody = R"(
in vec3 v_from_camera;
in float v_facing;
uniform vec4 u_color;
uniform vec3 u_sun_light;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec4 o_color;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#if SHADOW_TAPS > 0
in vec3 v_shadow;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;

// The share of sunlight reaching this point: one or four filtered taps, each
// a 2x2 comparison in hardware. Outside the map everything is lit.
float sunlit() {
    vec3 p = v_shadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS < 4
    return texture(u_shadow_map, p);
#else
    float lit = 0.0;
    lit += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * u_shadow_texel, p.z));
    lit += texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * u_shadow_texel, p.z));
    lit += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * u_shadow_texel, p.z));
    lit += texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * u_shadow_texel, p.z));
    return lit * 0.25;
#endif
}
#endif

void main() {
    vec4 albedo = u_color;
#ifdef TEXTURED
    albedo *= texture(u_texture, v_uv);
#endif
    float sun = v_facing;
#if SHADOW_TAPS > 0
    // A real branch, not a select: the shadow lookups are the dearest part.
    if (sun > 0.0) sun *= sunlit();
#endif
    vec3 lit = albedo.rgb * (u_ambient + u_sun_light * sun);
    float fog = clamp((length(v_from_camera) - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-4), 0.0, 1.0);
    o_color = vec4(mix(lit, u_fog_color, fog), albedo.a);
}
)";

std::string variant(bool textured, int shadow_taps, const char* body) {
    std::string source = "#version 330 core\n";
    if (textured) source += "#define TEXTURED\n";
    source += "#define SHADOW_TAPS " + std::to_string(shadow_taps) + "\n";
    return source + body;
}

}  // namespace

std::string mesh_vertex(bool textured, int shadow_taps) {
    return variant(textured, shadow_taps, kMeshVertexBody);
}

std::string mesh_fragment(bool textured, int shadow_taps) {
    return variant(textured, shadow_taps, kMeshFragmentBody);
}

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_light_model;
void main() {
    gl_Position = u_light_model * vec4(a_position, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// A grid of quads covering the screen at the far plane, its colour worked
// out at each corner: the pixels only interpolate it, which a software
// rasteriser fills far faster than per-pixel maths. The height in the sky
// bends only gently across one cell, so the gradient looks the same.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse_rotation_projection;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform int u_grid;
out vec3 v_color;
const ivec2 kCorner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1),
                                  ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
    int quad = gl_VertexID / 6;
    ivec2 cell = ivec2(quad % u_grid, quad / u_grid) + kCorner[gl_VertexID % 6];
    vec2 ndc = vec2(cell) / float(u_grid) * 2.0 - 1.0;
    vec4 far_point = u_inverse_rotation_projection * vec4(ndc, 1.0, 1.0);
    vec3 direction = far_point.xyz * sign(far_point.w);
    float height = clamp(normalize(direction).y, 0.0, 1.0);
    v_color = mix(u_horizon, u_zenith, height);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 v_color;
out vec4 o_color;
void main() {
    o_color = vec4(v_color, 1.0);
}
)";

}  // namespace engine::gl_shaders
