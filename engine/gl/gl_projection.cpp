#include "engine/gl/gl_projection.h"

#include <cmath>

namespace engine {

bool projection_is_orthographic(const glm::mat4& p) {
    return p[2][3] == 0.0f;
}

float projection_forward_sign(const glm::mat4& p) {
    if (projection_is_orthographic(p)) return p[2][2] > 0 ? 1.0f : -1.0f;
    return p[2][3] > 0 ? 1.0f : -1.0f;
}

glm::vec2 projection_clip_planes(const glm::mat4& p) {
    if (projection_is_orthographic(p)) {
        const float scale = -std::abs(p[2][2]);
        return {(p[3][2] + 1) / scale, (p[3][2] - 1) / scale};
    }
    // In the right-handed form P22 = -(f + n) / (f - n); a left-handed matrix
    // has the sign turned.
    const float q = -projection_forward_sign(p) * p[2][2];
    return {p[3][2] / (q - 1), p[3][2] / (q + 1)};
}

glm::vec2 projection_half_extent(const glm::mat4& p) {
    return {1.0f / std::abs(p[0][0]), 1.0f / std::abs(p[1][1])};
}

}  // namespace engine
