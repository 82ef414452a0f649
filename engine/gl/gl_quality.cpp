#include "engine/gl/gl_quality.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

using QualityTable = std::array<GlQuality, kGlQualityLevels>;

// Level 2 is the default. Multisampling and extra shadow lookups cost far
// more than a larger shadow map, so the lower levels do without them.
constexpr QualityTable kGpuTable{{
    {0, 0, 1, false},
    {512, 0, 1, false},
    {1024, 0, 1, false},
    {2048, 2, 4, true},
    {2048, 4, 4, true},
    {4096, 8, 4, true},
}};

// A rasteriser on the CPU pays for the shadow pass and its lookup on every
// pixel: the default keeps 60 frames a second at 1280x720 on two cores only
// without shadows, so they start a level higher there.
constexpr QualityTable kSoftwareTable{{
    {0, 0, 1, false},
    {0, 0, 1, false},
    {0, 0, 1, false},
    {1024, 0, 1, false},
    {2048, 0, 4, true},
    {2048, 4, 4, true},
}};

}  // namespace

GlQuality gl_quality(int level, GlRasteriser rasteriser) {
    const QualityTable& table = rasteriser == GlRasteriser::software ? kSoftwareTable : kGpuTable;
    return table[static_cast<size_t>(std::clamp(level, 0, kGlQualityLevels - 1))];
}

GlRasteriser rasteriser_of(std::string_view renderer) {
    // Mesa's CPU drivers name themselves so.
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(name) != std::string_view::npos) return GlRasteriser::software;
    return GlRasteriser::gpu;
}

}  // namespace engine
