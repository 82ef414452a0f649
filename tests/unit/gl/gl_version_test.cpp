/*
 * Checks how the version text a GL context reports is turned into a major number, a minor number
 * and an ES flag, and which versions the desktop build accepts. The two tests are independent: one
 * runs a table of texts through the parser, the other hands versions straight to the check.
 */
#include "engine/gl/gl_version.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(GlVersion, ReadsDesktopAndEsTexts) {
    struct Case {
        const char* text;
        bool parses;
        bool es;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", true, false, 4, 5},
        {"3.3.0 NVIDIA 535.54", true, false, 3, 3},
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", true, true, 3, 0},
        {"OpenGL ES 2.0 (WebGL 1.0)", true, true, 2, 0},
        {"", false, false, 0, 0},
        {"OpenGL ES", false, false, 0, 0},
        {"4", false, false, 0, 0},
        {"4.", false, false, 0, 0},
        {"Mesa 3.3", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto version = parse_gl_version(c.text);
        ASSERT_EQ(version.has_value(), c.parses);
        // The assertion above has already matched has_value() with the table, so an empty result
        // here is an expected refusal and has no fields to compare.
        if (!version) continue;
        EXPECT_EQ(version->es, c.es);
        EXPECT_EQ(version->major, c.major);
        EXPECT_EQ(version->minor, c.minor);
    }
}

// The desktop build's shaders are GLSL 3.30 core: a GLES context or an older
// desktop GL is refused before anything is compiled.
TEST(GlVersion, DesktopNeedsCore33) {
    EXPECT_TRUE(gl_version_supported({false, 3, 3}));
    EXPECT_TRUE(gl_version_supported({false, 4, 0}));
    EXPECT_TRUE(gl_version_supported({false, 4, 6}));
    EXPECT_FALSE(gl_version_supported({false, 3, 2}));
    EXPECT_FALSE(gl_version_supported({false, 2, 1}));
    EXPECT_FALSE(gl_version_supported({true, 3, 2}));
}

}  // namespace
}  // namespace engine
