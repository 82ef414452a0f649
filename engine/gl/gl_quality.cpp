#include "engine/gl/gl_quality.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Level 2 is the default: it must keep 60 frames a second for a city at
// 1280x720 under a software rasteriser on two cores, where multisampling and
// extra shadow lookups cost far more than a larger shadow map.
constexpr std::array<GlQuality, kGlQualityLevels> kTable{{
    {0, 0, 1, false},
    {512, 0, 1, false},
    {1024, 0, 1, false},
    {2048, 2, 4, true},
    {2048, 4, 4, true},
    {4096, 8, 4, true},
}};

}  // namespace

GlQuality gl_quality(int level) {
    return kTable[static_cast<size_t>(std::clamp(level, 0, kGlQualityLevels - 1))];
}

}  // namespace engine
