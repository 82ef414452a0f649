#pragma once
// What differs between the draws of one mesh (transform, colour, texture
// placement), one record an instance in one buffer, so a run of draws of the
// same mesh is one instanced call: a software rasteriser pays dearly per call.

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct GlInstance {
    glm::mat4 model{1.0f};
    glm::vec3 normal_matrix[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // columns
    glm::vec4 color{1.0f};
    glm::vec4 uv_transform{1, 1, 0, 0};  // tiling in xy, offset in zw
};

// The vertex shaders read a GlInstance at these attribute locations.
namespace gl_instance_attributes {
constexpr unsigned kModel = 3;         // four columns: 3 to 6
constexpr unsigned kNormalMatrix = 7;  // three columns: 7 to 9
constexpr unsigned kColor = 10;
constexpr unsigned kUvTransform = 11;
}  // namespace gl_instance_attributes

class GlInstanceBuffer {
  public:
    GlInstanceBuffer() = default;
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    // Replaces the buffer's records (the context must be current).
    void upload(const std::vector<GlInstance>& instances);
    // Points the bound vertex array's instance attributes at record `first`
    // onwards; the next instanced draw reads from there.
    void attach(size_t first) const;

  private:
    unsigned buffer_ = 0;
};

}  // namespace engine
