/*
 * Reads the leading "major.minor" of a GL version text, noting an "OpenGL ES " prefix, and
 * compares it with the one requirement picked at compile time.
 */
#include "engine/gl/gl_version.h"

#include <charconv>

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
constexpr GlVersion kNeeded{true, 3, 0};
#else
constexpr GlVersion kNeeded{false, 3, 3};
#endif

// Reads "N" at the front of text and moves past it.
std::optional<int> take_number(std::string_view& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Fails when no digit comes first or the number overflows an int; text is then left where it
    // was.
    if (ec != std::errc{}) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

}  // namespace

std::optional<GlVersion> parse_gl_version(std::string_view text) {
    GlVersion version;
    constexpr std::string_view kEs = "OpenGL ES ";
    if (text.starts_with(kEs)) {
        version.es = true;
        text.remove_prefix(kEs.size());
    }
    // "4.6.0 Vendor" gives 4 and 6; whatever follows the minor number is ignored.
    const auto major = take_number(text);
    if (!major || !text.starts_with('.')) return std::nullopt;
    text.remove_prefix(1);
    const auto minor = take_number(text);
    if (!minor) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    return version;
}

bool gl_version_supported(const GlVersion& version) {
    if (version.es != kNeeded.es) return false;
    // The minor number counts only between equal majors: against 3.3, 4.0 passes although 0 < 3,
    // and 3.2 fails.
    return version.major != kNeeded.major ? version.major > kNeeded.major
                                          : version.minor >= kNeeded.minor;
}

const char* gl_version_needed() {
    return kNeeded.es ? "OpenGL ES 3.0 (WebGL 2)" : "OpenGL 3.3 core";
}

}  // namespace engine
