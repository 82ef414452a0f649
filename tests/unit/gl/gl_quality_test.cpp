/*
 * Pins down two plain functions without drawing anything: one turns a quality level and a
 * rasteriser kind into shadow and multisampling settings, the other sorts a renderer name into
 * software or graphics card.
 */
#include <gtest/gtest.h>

#include "engine/gl/gl_quality.h"

namespace {

using engine::gl_quality;
using engine::GlRasteriser;

TEST(GlQuality, SoftwareGlStartsShadowsALevelAboveTheDefault) {
    struct Case {
        int level;
        bool gpu_shadows;
        bool software_shadows;
    };
    // Levels outside the range act like the nearest end: -3 has no shadows, as 0, and 9 has them,
    // as 5. Levels 1 and 2 are where the two rasterisers differ.
    for (const Case c :
         {Case{-3, false, false}, Case{0, false, false}, Case{1, true, false}, Case{2, true, false},
          Case{3, true, true}, Case{5, true, true}, Case{9, true, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(gl_quality(c.level, GlRasteriser::gpu).shadow_map_size > 0, c.gpu_shadows);
        EXPECT_EQ(gl_quality(c.level, GlRasteriser::software).shadow_map_size > 0,
                  c.software_shadows);
    }
    // Each level gives at least what the one below it gives.
    for (GlRasteriser r : {GlRasteriser::gpu, GlRasteriser::software}) {
        for (int level = 1; level < engine::kGlQualityLevels; ++level) {
            EXPECT_GE(gl_quality(level, r).shadow_map_size,
                      gl_quality(level - 1, r).shadow_map_size);
            EXPECT_GE(gl_quality(level, r).msaa_samples, gl_quality(level - 1, r).msaa_samples);
        }
    }
}

TEST(GlQuality, TellsMesasCpuDriversFromGraphicsCards) {
    EXPECT_EQ(engine::rasteriser_of("llvmpipe (LLVM 15.0.6, 256 bits)"), GlRasteriser::software);
    EXPECT_EQ(engine::rasteriser_of("softpipe"), GlRasteriser::software);
    // A name with "Mesa" in it can still be a real card, so that word alone must not decide.
    EXPECT_EQ(engine::rasteriser_of("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), GlRasteriser::gpu);
    EXPECT_EQ(engine::rasteriser_of(""), GlRasteriser::gpu);
}

}  // namespace
