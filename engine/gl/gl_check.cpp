/*
 * Gathers GL's pending errors into one readable message: gl_check reads glGetError until it runs
 * dry or the limit is reached, and gl_error_name spells out each code, falling back to its number.
 */
#include "engine/gl/gl_check.h"

#include "engine/gl/gl_api.h"

namespace engine {

namespace {

std::string gl_error_name(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        default:
            return "GL error " + std::to_string(error);
    }
}

}  // namespace

// GL keeps an error until it is read, so one left by calls before this step is reported under its
// name too.
bool gl_check(const std::string& step, std::string* why) {
    std::string errors;
    // A lost context reports the same error forever: stop after a few.
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        if (!errors.empty()) errors += ", ";
        errors += gl_error_name(error);
    }
    if (errors.empty()) return true;
    if (why) *why = step + " failed: " + errors;
    return false;
}

}  // namespace engine
