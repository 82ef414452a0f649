#pragma once
// Lays out styled runs of text in the UI's font, with no GL: runs follow each
// other on a line, words wrap within a width and "\n" starts a new line (a
// word wider than the width keeps a line of its own), and the lines sit in a
// rectangle by its alignment. A headless run measures text with it; the GL
// side only draws the glyph quads it places. Its buffers are kept from one
// text to the next.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/font_face.h"

namespace engine {

class UiFonts;

// A glyph to draw: its box on screen (pixels, origin bottom-left, y up) and
// its texture coordinates in the atlas at the box's bottom-left and
// top-right corners.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    glm::vec2 uv_bl{0, 0}, uv_tr{0, 0};
    Color color;
};

class TextLayout {
  public:
    explicit TextLayout(const UiFonts& fonts);

    // The size in pixels the runs take, wrapped at `wrap_width` when it is
    // positive: the widest line by the lines' heights. Zero without fonts.
    glm::vec2 measure(const std::vector<TextRun>& runs, float wrap_width = 0);
    // The glyphs of `draw` that show, wrapped within its rectangle and placed
    // in it by its alignment; none without fonts. Kept until the next call.
    const std::vector<GlyphQuad>& place(const UiTextDraw& draw);

  private:
    // A laid-out glyph: its x from the start of its line.
    struct PlacedGlyph {
        float x;
        int index;
        uint32_t run;
    };

    // Glyphs [first, end) of the layout.
    struct Line {
        size_t first = 0, end = 0;
        float width = 0;
        float ascent = 0;
        float height = 0;

        // The line is as tall as the largest text on it.
        void fit(const SizedFace& s);
    };

    // A character of the text and the run it belongs to.
    struct Char {
        char32_t code;
        uint32_t run;
    };

    void read_runs(const std::vector<TextRun>& runs);
    void lay_out(const std::vector<TextRun>& runs, float wrap_width);
    void new_line();
    size_t word_end(size_t begin) const;
    // Where a word would end that starts at `x`.
    float word_right(size_t begin, size_t end, float x) const;
    void place_word(size_t begin, size_t end, float spaces);
    void add_quad(const PlacedGlyph& g, float line_x, float baseline, const Color& color);

    const UiFonts& fonts_;
    std::vector<char32_t> decoded_;
    std::vector<Char> chars_;
    std::vector<SizedFace> styles_;  // per run
    std::vector<PlacedGlyph> glyphs_;
    std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
};

}  // namespace engine
