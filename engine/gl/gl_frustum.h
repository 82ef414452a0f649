#pragma once
// The six planes of a view-projection (a camera's or the sun's), to leave out
// meshes that cannot show: a city has far more buildings than one view sees.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class GlFrustum {
  public:
    // The default sees everything (an identity matrix's clip box is not used).
    GlFrustum() = default;
    explicit GlFrustum(const glm::mat4& view_projection);
    // False only when the sphere is wholly outside one plane.
    bool sees(const glm::vec3& centre, float radius) const;

  private:
    std::array<glm::vec4, 6> planes_{};  // inside where dot(plane, (p, 1)) >= 0
};

}  // namespace engine
