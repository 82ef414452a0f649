#include "engine/gl/gl_scene_shaders.h"

namespace engine::gl_shaders {

namespace {

// The light is worked out per corner: meshes are low-poly and lit by the sun
// and ambient light alone, so it looks the same, and the pixels are left the
// shadow lookup, the texture and the clamp of the fog. The fog grows linearly
// with the view depth, so its per-corner share before the clamp is exact.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
// The instance's record (GlInstance).
layout(location = 3) in mat4 a_model;
layout(location = 7) in mat3 a_normal_matrix;
layout(location = 10) in vec4 a_color;
layout(location = 11) in vec4 a_uv_transform;
uniform mat4 u_view_projection;
uniform vec4 u_fog_plane;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_light;
uniform vec3 u_ambient;
out float v_fog;
flat out float v_alpha;
#if SHADOW_TAPS > 0
uniform mat4 u_light_matrix;
uniform float u_shadow_bias;
out vec3 v_shade;  // the colour in the shadow
out vec3 v_sun;    // what the sun adds where it reaches
out vec3 v_shadow;
#else
out vec3 v_lit;
#endif
#ifdef TEXTURED
out vec2 v_uv;
#endif
void main() {
    vec4 world = a_model * vec4(a_position, 1.0);
    float facing = max(dot(normalize(a_normal_matrix * a_normal), -u_sun_direction), 0.0);
    v_fog = dot(u_fog_plane, world);
    v_alpha = a_color.a;
#if SHADOW_TAPS > 0
    v_shade = a_color.rgb * u_ambient;
    v_sun = a_color.rgb * u_sun_light * facing;
    // The sun's projection is orthographic: map coordinates are linear.
    vec4 light = u_light_matrix * world;
    v_shadow = light.xyz / light.w * 0.5 + 0.5;
    // Surfaces turned away from the sun need more bias against acne.
    v_shadow.z -= u_shadow_bias * (1.0 + 2.0 * (1.0 - facing));
#else
    v_lit = a_color.rgb * (u_ambient + u_sun_light * facing);
#endif
#ifdef TEXTURED
    v_uv = a_uv * a_uv_transform.xy + a_uv_transform.zw;
#endif
    gl_Position = u_view_projection * world;
}
)";

const char* const kMeshFragmentBody = R"(
in float v_fog;
flat in float v_alpha;
uniform vec3 u_fog_color;
out vec4 o_color;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#if SHADOW_TAPS > 0
in vec3 v_shade;
in vec3 v_sun;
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
#else
in vec3 v_lit;
#endif

void main() {
#if SHADOW_TAPS > 0
    vec3 lit = v_shade + v_sun * sunlit();
#else
    vec3 lit = v_lit;
#endif
    float alpha = v_alpha;
#ifdef TEXTURED
    vec4 texel = texture(u_texture, v_uv);
    lit *= texel.rgb;
    alpha *= texel.a;
#endif
    o_color = vec4(mix(lit, u_fog_color, clamp(v_fog, 0.0, 1.0)), alpha);
}
)";

std::string variant(bool textured, int shadow_taps, const char* body) {
    std::string source = textured ? "#define TEXTURED\n" : "";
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

const char* const kShadowVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 a_model;
uniform mat4 u_light_matrix;
void main() {
    gl_Position = u_light_matrix * (a_model * vec4(a_position, 1.0));
}
)";

const char* const kShadowFragment = R"(void main() {}
)";

// A grid of quads covering the screen at the far plane, its colour worked
// out at each corner: the pixels only interpolate it, which a software
// rasteriser fills far faster than per-pixel maths. The height in the sky
// bends only gently across one cell, so the gradient looks the same.
const char* const kSkyVertex = R"(uniform mat4 u_inverse_rotation_projection;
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

const char* const kSkyFragment = R"(in vec3 v_color;
out vec4 o_color;
void main() {
    o_color = vec4(v_color, 1.0);
}
)";

}  // namespace engine::gl_shaders
