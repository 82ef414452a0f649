#pragma once
// One face of the UI's font (regular, bold or oblique) as it was baked into
// the glyph atlas: its vertical metrics, the characters it has, and each
// one's box in the atlas at each baked size. Text of a size between two baked
// ones uses the nearest larger (above the largest: the largest) scaled, so no
// frame ever rasterises a glyph. UiFonts reads and bakes the faces; text
// layout reads them, with no GL and no font file behind them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A glyph's box in the atlas (texels, first row at the top) and where it
// lies from the pen on the baseline (pixels at its baked size, y down).
struct BakedGlyph {
    unsigned short x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float xoff = 0, yoff = 0, xadvance = 0;
    float xoff2 = 0, yoff2 = 0;

    // A space: nothing to draw.
    bool empty() const { return x1 == x0 || y1 == y0; }
};

class FontFace;

// A face at one drawn size.
struct SizedFace {
    const FontFace* face = nullptr;
    size_t baked = 0;                   // which baked size it draws from
    float scale = 1;                    // drawn / baked
    float ascent = 0, line_height = 0;  // pixels

    const BakedGlyph& glyph(int index) const;
    float advance(int index) const { return glyph(index).xadvance * scale; }
};

class FontFace {
  public:
    // Screen pixel heights baked into the atlas: they cover the game's text
    // at its usual canvas scales.
    static constexpr std::array<float, 10> kBakedSizes{12, 16, 20, 24, 32, 40, 48, 64, 80, 96};

    // `codepoints`: the characters the face has, ascending, the first a
    // space. One it lacks draws as the replacement mark, or as a space in a
    // face without that.
    FontFace(int ascent, int descent, int line_gap, std::vector<int> codepoints);
    FontFace() = default;

    // Font units.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int line_gap() const { return line_gap_; }
    const std::vector<int>& codepoints() const { return codepoints_; }

    // The index of a character's glyph, the fallback's for one the face lacks.
    int index_of(char32_t code) const;

    // Per baked size, per codepoint: where the bake put the glyphs.
    std::vector<std::vector<BakedGlyph>>& baked() { return baked_; }
    const std::vector<std::vector<BakedGlyph>>& baked() const { return baked_; }

    // The face at `pixels` high (of a positive size).
    SizedFace sized(float pixels) const;

  private:
    int ascent_ = 0, descent_ = 0, line_gap_ = 0;
    std::vector<int> codepoints_;
    int fallback_ = 0;
    std::vector<std::vector<BakedGlyph>> baked_;
};

}  // namespace engine
