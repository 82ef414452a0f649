#include "engine/gl/gl_scene_shaders.h"

namespace engine::gl_shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
uniform vec2 u_tiling;
uniform vec2 u_offset;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_light;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normal_matrix * a_normal;
    v_uv = a_uv * u_tiling + u_offset;
    v_light = u_light_matrix * world;
    gl_Position = u_view_projection * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_light;
uniform vec4 u_color;
uniform int u_has_texture;
uniform sampler2D u_texture;
uniform int u_has_shadow;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
uniform float u_shadow_bias;
uniform int u_shadow_taps;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_light;
uniform vec3 u_ambient;
uniform vec3 u_camera;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
out vec4 o_color;

// The share of sunlight reaching this point: one or four filtered taps, each
// a 2x2 comparison in hardware. Outside the map everything is lit.
float sunlit(float facing) {
    if (u_has_shadow == 0) return 1.0;
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Surfaces turned away from the sun need more bias against acne.
    float bias = u_shadow_bias * (1.0 + 2.0 * (1.0 - facing));
    if (u_shadow_taps < 4) return texture(u_shadow_map, vec3(p.xy, p.z - bias));
    float lit = 0.0;
    lit += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * u_shadow_texel, p.z - bias));
    lit += texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * u_shadow_texel, p.z - bias));
    lit += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * u_shadow_texel, p.z - bias));
    lit += texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * u_shadow_texel, p.z - bias));
    return lit * 0.25;
}

void main() {
    vec4 albedo = u_color;
    if (u_has_texture != 0) albedo *= texture(u_texture, v_uv);
    vec3 n = normalize(v_normal);
    float facing = max(dot(n, -u_sun_direction), 0.0);
    // A real branch, not a select: the shadow lookups are the dearest part.
    float shade = 0.0;
    if (facing > 0.0) shade = sunlit(facing);
    vec3 light = u_ambient + u_sun_light * facing * shade;
    vec3 lit = albedo.rgb * light;
    float distance_to_camera = length(v_world - u_camera);
    float fog = clamp((distance_to_camera - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-4), 0.0, 1.0);
    o_color = vec4(mix(lit, u_fog_color, fog), albedo.a);
}
)";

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

// One triangle covering the screen at the far plane. The direction each
// corner sees is linear across the screen, so it is worked out per corner and
// only normalised per pixel.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse_rotation_projection;
out vec3 v_direction;
void main() {
    vec2 ndc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_point = u_inverse_rotation_projection * vec4(ndc, 1.0, 1.0);
    v_direction = far_point.xyz * sign(far_point.w);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 v_direction;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
out vec4 o_color;
void main() {
    float height = clamp(v_direction.y * inversesqrt(dot(v_direction, v_direction)), 0.0, 1.0);
    o_color = vec4(mix(u_horizon, u_zenith, height), 1.0);
}
)";

}  // namespace engine::gl_shaders
