/*
 * Streams per-instance records into one GL buffer and aims the bound vertex array's instance
 * attributes at a chosen record. Order matters: upload() creates and fills the buffer, then the
 * caller binds a vertex array and calls attach() before drawing.
 */
#include "engine/gl/gl_instance_buffer.h"

#include "engine/gl/gl_api.h"

#include <cstdint>

namespace engine {

namespace {

void point(unsigned location, int components, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(sizeof(GlInstance)),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    // Divisor 1 advances the attribute once per instance; at 0 it would step with each vertex.
    glVertexAttribDivisor(location, 1);
}

}  // namespace

GlInstanceBuffer::~GlInstanceBuffer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void GlInstanceBuffer::upload(const std::vector<GlInstance>& instances) {
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A new store each time: draws already made keep reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(GlInstance)),
                 instances.data(), GL_STREAM_DRAW);
}

void GlInstanceBuffer::attach(size_t first) const {
    namespace at = gl_instance_attributes;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The start record goes into the offsets, so the draw call needs no base instance. With a
    // 132-byte record, attach(2) starts at byte 264 and puts model column 1 at 280, location 4.
    const size_t base = first * sizeof(GlInstance);
    for (unsigned c = 0; c < 4; ++c)
        point(at::kModel + c, 4, base + offsetof(GlInstance, model) + c * sizeof(glm::vec4));
    for (unsigned c = 0; c < 3; ++c)
        point(at::kNormalMatrix + c, 3,
              base + offsetof(GlInstance, normal_matrix) + c * sizeof(glm::vec3));
    point(at::kColor, 4, base + offsetof(GlInstance, color));
    point(at::kUvTransform, 4, base + offsetof(GlInstance, uv_transform));
}

}  // namespace engine
