#pragma once
// Where the 3D view draws: straight into the window's back buffer, or, with
// multisampling, into a framebuffer of its own resolved into the window's.
// The UI then draws over the window's back buffer, which read_pixels reads
// (before the buffer swap).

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

    // (Re)makes the multisampled framebuffer when the size or the samples
    // change; false with *why when GL refuses it.
    bool ensure(glm::ivec2 size, int samples, std::string* why);
    glm::ivec2 size() const { return size_; }

    // Binds the framebuffer the 3D view draws into.
    void bind_scene() const;
    // Resolves the multisampled picture (if any) into the window and binds
    // the window's framebuffer, so the UI draws over it.
    void resolve() const;
    // Binds the window's framebuffer over the view's size, leaving the
    // multisampled picture unresolved (nothing of it shows).
    void bind_window() const;
    // The window's back buffer over the view's size.
    GlImage read_pixels() const;

  private:
    void release();
    bool make_multisampled(int samples, std::string* why);

    glm::ivec2 size_{0, 0};
    int samples_ = 0;
    bool made_ = false;
    unsigned msaa_fbo_ = 0;
    unsigned msaa_color_ = 0;
    unsigned msaa_depth_ = 0;
};

}  // namespace engine
