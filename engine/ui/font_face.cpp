/*
 * Maps characters to glyph indices and a wanted pixel height to a baked size plus a scale. A
 * SizedFace points back at its FontFace, which must outlive it.
 */
#include "engine/ui/font_face.h"

#include <algorithm>
#include <utility>

#include "engine/core/utf8.h"

namespace engine {

const BakedGlyph& SizedFace::glyph(int index) const {
    return face->baked()[baked][static_cast<size_t>(index)];
}

FontFace::FontFace(int ascent, int descent, int line_gap, std::vector<int> codepoints)
    : ascent_(ascent), descent_(descent), line_gap_(line_gap), codepoints_(std::move(codepoints)) {
    // While this lookup runs fallback_ is still 0, so a face without the replacement mark falls
    // back to index 0.
    fallback_ = index_of(Utf8::kReplacement);
}

int FontFace::index_of(char32_t code) const {
    const auto it =
        std::lower_bound(codepoints_.begin(), codepoints_.end(), static_cast<int>(code));
    if (it == codepoints_.end() || *it != static_cast<int>(code)) return fallback_;
    return static_cast<int>(it - codepoints_.begin());
}

SizedFace FontFace::sized(float pixels) const {
    SizedFace s;
    s.face = this;
    // The first baked size not below `pixels`: 18 uses 20 at scale 0.9, while 100 uses 96 at about
    // 1.04.
    const auto it = std::lower_bound(kBakedSizes.begin(), kBakedSizes.end(), pixels);
    s.baked = it == kBakedSizes.end() ? kBakedSizes.size() - 1
                                      : static_cast<size_t>(it - kBakedSizes.begin());
    s.scale = pixels / kBakedSizes[s.baked];
    // The font's pixel height spans its highest ascender to its lowest descender.
    const float units = pixels / static_cast<float>(ascent_ - descent_);
    // With ascent 800, descent -200 and gap 100, 20 pixels give an ascent of 16 and a line height
    // of 22.
    s.ascent = static_cast<float>(ascent_) * units;
    s.line_height = static_cast<float>(ascent_ - descent_ + line_gap_) * units;
    return s;
}

}  // namespace engine
