#pragma once
// Which GL a context offers, read from its GL_VERSION text, and whether the
// renderer's shaders run on it: OpenGL 3.3 core on the desktop, OpenGL ES 3.0
// (WebGL 2, which calls itself "OpenGL ES 3.0 (WebGL 2.0 ...)") in the browser.

#include <optional>
#include <string_view>

namespace engine {

struct GlVersion {
    bool es = false;
    int major = 0;
    int minor = 0;
};

// Nothing when the text does not start with a version (after "OpenGL ES ").
std::optional<GlVersion> parse_gl_version(std::string_view text);
// True when `version` is of the kind this build's shaders are written for, and new enough.
bool gl_version_supported(const GlVersion& version);
// What the renderer needs, for the refusal's text.
const char* gl_version_needed();

}  // namespace engine
