#pragma once
// What each graphics quality level (0..5, Platform's levels) costs the GL
// backend: the sun's shadow map and the multisampling of the 3D view.

#include <string_view>

namespace engine {

struct GlQuality {
    int shadow_map_size = 0;  // texels per side; 0: no shadows
    int msaa_samples = 0;     // 0: no multisampling
    int shadow_taps = 1;      // shadow lookups per pixel: 1 or 4 (softer edges)
    // Each lookup compares 2x2 texels and blends them (else one: hard edges,
    // a quarter of the work for a software rasteriser).
    bool smooth_shadows = false;
};

inline constexpr int kGlQualityLevels = 6;

// Who fills the pixels: a graphics card, or the CPU (software GL), which
// affords less at each level.
enum class GlRasteriser { gpu, software };

// The settings of a level in 0..kGlQualityLevels-1; an out-of-range level is
// clamped into that range.
GlQuality gl_quality(int level, GlRasteriser rasteriser);

// The rasteriser a GL_RENDERER string names.
GlRasteriser rasteriser_of(std::string_view renderer);

}  // namespace engine
