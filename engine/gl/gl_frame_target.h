#pragma once
// The offscreen framebuffers of the 3D view: a multisampled one when asked,
// resolved into a single-sampled one that keeps the last finished picture for
// screenshots and is copied to the window.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// RGBA8 pixels, the top row first.
struct GlImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class GlFrameTarget {
  public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // (Re)makes the framebuffers when the size or the samples change; false
    // with *why when GL refuses them (then nothing is bound for drawing).
    bool ensure(glm::ivec2 size, int samples, std::string* why);
    glm::ivec2 size() const { return size_; }

    // Binds the framebuffer the 3D view draws into.
    void bind_scene() const;
    // Resolves the multisampled picture (if any) and binds the result, so the
    // UI draws over it.
    void resolve() const;
    // Copies the resolved picture to the window's framebuffer.
    void present() const;
    GlImage read_pixels() const;

  private:
    void release();
    bool make_resolved(std::string* why);
    bool make_multisampled(int samples, std::string* why);

    glm::ivec2 size_{0, 0};
    int samples_ = 0;
    unsigned resolved_fbo_ = 0;
    unsigned resolved_color_ = 0;
    unsigned resolved_depth_ = 0;
    unsigned msaa_fbo_ = 0;
    unsigned msaa_color_ = 0;
    unsigned msaa_depth_ = 0;
};

}  // namespace engine
