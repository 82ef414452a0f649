#include "engine/gl/gl_shadow_map.h"

#include "engine/gl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/gl/gl_check.h"
#include "engine/gl/gl_projection.h"

namespace engine {

namespace {

// Casters this far behind the covered sphere (towards the sun) still shadow it:
// tall buildings outside the view darken the street in it.
constexpr float kCasterReach = 100;

struct Sphere {
    glm::vec3 centre{0};
    float radius = 1;
};

// The sphere around the view's frustum from the near plane to the shadow
// distance, worked out in the camera's space from the projection alone: its
// radius never changes as the camera moves or turns (a changing size would
// make the shadows swim).
Sphere view_slice_sphere(const FrameView& view) {
    const glm::mat4& p = view.projection;
    const glm::vec2 planes = projection_clip_planes(p);
    const float near = planes.x;
    const float far = std::max(near + 0.01f, std::min(planes.y, view.lighting.shadow_distance));
    const glm::vec2 half = projection_half_extent(p);
    float centre_depth = 0;
    float radius = 0;
    if (projection_is_orthographic(p)) {
        centre_depth = (near + far) / 2;
        radius = glm::length(glm::vec3(half, (far - near) / 2));
    } else {
        // The point on the axis as far from the near corners as from the far ones.
        const float k2 = glm::dot(half, half);
        centre_depth = std::min(far, (far + near) * (1 + k2) / 2);
        radius = std::sqrt((far - centre_depth) * (far - centre_depth) + far * far * k2);
    }
    // Round up so float noise never changes the texel size.
    radius = std::max(std::ceil(radius * 16.0f) / 16.0f, 1.0f);
    const float forward = projection_forward_sign(p);
    const glm::vec3 centre =
        glm::vec3(glm::inverse(view.view) * glm::vec4(0, 0, forward * centre_depth, 1));
    return {centre, radius};
}

glm::mat4 sun_view(const glm::vec3& sun_direction) {
    glm::vec3 dir =
        glm::length(sun_direction) > 1e-6f ? glm::normalize(sun_direction) : glm::vec3(0, -1, 0);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAt(glm::vec3(0), dir, up);
}

}  // namespace

glm::mat4 GlShadowMap::fit(const FrameView& view, int size) {
    const Sphere sphere = view_slice_sphere(view);
    const glm::mat4 light_view = sun_view(view.lighting.sun_direction);
    glm::vec3 centre = glm::vec3(light_view * glm::vec4(sphere.centre, 1));
    // Move the map in whole texels only.
    const float texel = 2 * sphere.radius / static_cast<float>(std::max(size, 1));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const float r = sphere.radius;
    // The sun looks down -z: nearer depths are larger z.
    const glm::mat4 projection = glm::ortho(centre.x - r, centre.x + r, centre.y - r, centre.y + r,
                                            -centre.z - r - kCasterReach, -centre.z + r);
    return projection * light_view;
}

GlShadowMap::~GlShadowMap() {
    release();
}

void GlShadowMap::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    size_ = 0;
}

void GlShadowMap::set_filter(bool smooth) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    smooth_ = smooth;
}

bool GlShadowMap::ensure(int size, bool smooth) {
    if (size == size_) {
        if (texture_ && smooth != smooth_) set_filter(smooth);
        return true;
    }
    if (size == refused_size_) return false;
    release();
    if (size <= 0) return true;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // glDrawBuffer is not in GLES 3; glDrawBuffers is in both.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    std::string why;
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete || !gl_check("making the shadow map", &why)) {
        Log::error("shadows are off: " +
                   (complete ? why : std::string("the shadow map's framebuffer is incomplete")));
        release();
        refused_size_ = size;
        return false;
    }
    size_ = size;
    // Hardware comparison with linear filtering gives each tap a 2x2 PCF.
    set_filter(smooth);
    return true;
}

void GlShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
