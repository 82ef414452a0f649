/*
 * Keeps the 3D view's optional multisampled framebuffer and copies its picture into the window's
 * back buffer. A successful ensure has to come first, since the binds, resolve and read_pixels
 * work from the size and names it stores. With zero samples no GL object is made and msaa_fbo_
 * stays 0, which names the window's own framebuffer, so bind_scene then draws straight into it and
 * resolve has nothing to copy.
 */
#include "engine/gl/gl_frame_target.h"

#include "engine/gl/gl_api.h"

#include <algorithm>

#include "engine/gl/gl_check.h"

namespace engine {

namespace {

// Checks whichever framebuffer is bound, so the caller must bind its own first. A complete status
// alone does not pass: gl_check also catches errors the storage calls left pending.
bool framebuffer_complete(const std::string& what, std::string* why) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return gl_check("making the " + what, why);
    if (why) *why = "the " + what + " is incomplete (status " + std::to_string(status) + ")";
    return false;
}

}  // namespace

GlFrameTarget::~GlFrameTarget() {
    release();
}

void GlFrameTarget::release() {
    // Nothing made means no GL call: the target may outlive a context never made.
    if (msaa_fbo_) glDeleteFramebuffers(1, &msaa_fbo_);
    if (msaa_color_) glDeleteRenderbuffers(1, &msaa_color_);
    if (msaa_depth_) glDeleteRenderbuffers(1, &msaa_depth_);
    // With the names back at zero a second release, as from a failed ensure and then the
    // destructor, deletes nothing.
    msaa_fbo_ = msaa_color_ = msaa_depth_ = 0;
    size_ = {0, 0};
    samples_ = 0;
    made_ = false;
}

bool GlFrameTarget::ensure(glm::ivec2 size, int samples, std::string* why) {
    if (made_ && size == size_ && samples == samples_) return true;
    release();
    if (size.x <= 0 || size.y <= 0) {
        if (why) *why = "the view has no pixels";
        return false;
    }
    // Stored before the buffers are made because make_multisampled reads size_. made_ waits for
    // success, and a failure releases everything, so the next ensure with the same arguments tries
    // again.
    size_ = size;
    samples_ = samples;
    const bool ok = samples == 0 || make_multisampled(samples, why);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        release();
        return false;
    }
    made_ = true;
    return true;
}

bool GlFrameTarget::make_multisampled(int samples, std::string* why) {
    // GLES resolves only into the same format: a WebGL canvas without alpha is RGB8.
#ifdef __EMSCRIPTEN__
    constexpr GLenum kColorFormat = GL_RGB8;
#else
    constexpr GLenum kColorFormat = GL_RGBA8;
#endif
    glGenRenderbuffers(1, &msaa_color_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, kColorFormat, size_.x, size_.y);
    glGenRenderbuffers(1, &msaa_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size_.x,
                                     size_.y);
    glGenFramebuffers(1, &msaa_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_);
    return framebuffer_complete("multisampled view's framebuffer", why);
}

void GlFrameTarget::bind_scene() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    glViewport(0, 0, size_.x, size_.y);
}

void GlFrameTarget::resolve() const {
    if (msaa_fbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A multisampled source needs equal rectangles on both sides. Only colour is copied; the
        // view's depth stays behind.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    bind_window();
}

void GlFrameTarget::bind_window() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
}

GlImage GlFrameTarget::read_pixels() const {
    GlImage image;
    if (!made_) return image;
    image.width = size_.x;
    image.height = size_.y;
    const size_t row = static_cast<size_t>(size_.x) * 4;
    std::vector<uint8_t> bottom_up(row * static_cast<size_t>(size_.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    image.rgba.resize(bottom_up.size());
    for (int y = 0; y < size_.y; ++y) {
        // GL returns the bottom row first, while GlImage wants the top one. At 2 by 3 pixels a row
        // is 8 bytes: y = 0 copies from offset 16, y = 2 from offset 0.
        const auto src = bottom_up.begin() +
                         static_cast<std::ptrdiff_t>(row * static_cast<size_t>(size_.y - 1 - y));
        std::copy(src, src + static_cast<std::ptrdiff_t>(row),
                  image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    }
    return image;
}

}  // namespace engine
