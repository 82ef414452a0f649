#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"
#include "engine/ui/ui_fonts.h"

namespace engine {

namespace text_layout {

bool is_blank(char32_t code) {
    return code == ' ' || code == '\t' || code == '\r';
}

}  // namespace text_layout

void TextLayout::Line::fit(const SizedFace& s) {
    ascent = std::max(ascent, s.ascent);
    height = std::max(height, s.line_height);
}

TextLayout::TextLayout(const UiFonts& fonts) : fonts_(fonts) {}

glm::vec2 TextLayout::measure(const std::vector<TextRun>& runs, float wrap_width) {
    if (!fonts_.loaded()) return {0, 0};
    lay_out(runs, wrap_width);
    glm::vec2 size{0, 0};
    for (const Line& line : lines_) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    return size;
}

const std::vector<GlyphQuad>& TextLayout::place(const UiTextDraw& draw) {
    quads_.clear();
    if (!fonts_.loaded()) return quads_;
    lay_out(draw.runs, draw.rect.width);
    float total = 0;
    for (const Line& line : lines_) total += line.height;
    const int align = static_cast<int>(draw.alignment);
    const Rect& r = draw.rect;
    const float top = align < 3   ? r.y + r.height
                      : align < 6 ? r.y + (r.height + total) / 2
                                  : r.y + total;
    float line_top = top;
    for (const Line& line : lines_) {
        const float slack = r.width - line.width;
        const float x = std::round(r.x + (align % 3 == 0 ? 0 : align % 3 == 1 ? slack / 2 : slack));
        const float baseline = std::round(line_top - line.ascent);
        for (size_t g = line.first; g < line.end; ++g)
            add_quad(glyphs_[g], x, baseline, draw.runs[glyphs_[g].run].style.color);
        line_top -= line.height;
    }
    return quads_;
}

// The characters of the runs in order, each with its run, and the runs'
// faces at their sizes. Runs of no size show nothing.
void TextLayout::read_runs(const std::vector<TextRun>& runs) {
    chars_.clear();
    styles_.clear();
    for (uint32_t r = 0; r < runs.size(); ++r) {
        const bool shown = runs[r].style.size > 0;
        styles_.push_back(shown ? fonts_.sized(runs[r].style) : SizedFace{});
        if (!shown) continue;
        Utf8::decode_replacing(runs[r].text, decoded_);
        for (char32_t code : decoded_) chars_.push_back({code, r});
    }
}

void TextLayout::new_line() {
    lines_.push_back({glyphs_.size(), glyphs_.size()});
}

// Spaces where a line wraps, and at the end of a line, take no room.
void TextLayout::lay_out(const std::vector<TextRun>& runs, float wrap_width) {
    read_runs(runs);
    glyphs_.clear();
    lines_.clear();
    new_line();
    float pending = 0;  // spaces waiting for the next word on the line
    size_t i = 0;
    while (i < chars_.size()) {
        const SizedFace& s = styles_[chars_[i].run];
        const char32_t code = chars_[i].code;
        if (code == '\n') {
            lines_.back().fit(s);
            new_line();
            pending = 0;
            ++i;
        } else if (text_layout::is_blank(code)) {
            lines_.back().fit(s);
            if (code != '\r') pending += s.advance(s.face->index_of(' '));
            ++i;
        } else {
            const size_t end = word_end(i);
            const Line& line = lines_.back();
            if (wrap_width > 0 && line.end > line.first &&
                word_right(i, end, line.width + pending) > wrap_width) {
                new_line();
                pending = 0;
            }
            place_word(i, end, pending);
            i = end;
            pending = 0;
        }
    }
    // An empty last line (text ending in "\n") still takes a line's height.
    if (lines_.back().height == 0 && !chars_.empty()) lines_.back().fit(styles_[chars_.back().run]);
}

size_t TextLayout::word_end(size_t begin) const {
    size_t end = begin;
    while (end < chars_.size() && chars_[end].code != '\n' &&
           !text_layout::is_blank(chars_[end].code))
        ++end;
    return end;
}

// Summed as place_word sums it, so text given the width it measures at
// keeps to its lines.
float TextLayout::word_right(size_t begin, size_t end, float x) const {
    for (size_t i = begin; i < end; ++i) {
        const SizedFace& s = styles_[chars_[i].run];
        x += s.advance(s.face->index_of(chars_[i].code));
    }
    return x;
}

// Puts the word after the line's text and the spaces before it.
void TextLayout::place_word(size_t begin, size_t end, float spaces) {
    Line& line = lines_.back();
    float x = line.width + spaces;
    for (size_t i = begin; i < end; ++i) {
        const SizedFace& s = styles_[chars_[i].run];
        const int index = s.face->index_of(chars_[i].code);
        glyphs_.push_back({x, index, chars_[i].run});
        line.fit(s);
        x += s.advance(index);
    }
    line.end = glyphs_.size();
    line.width = x;
}

void TextLayout::add_quad(const PlacedGlyph& g, float line_x, float baseline, const Color& color) {
    const SizedFace& s = styles_[g.run];
    const BakedGlyph& p = s.glyph(g.index);
    // A space, or text that cannot be seen.
    if (p.empty() || color.a <= 0) return;
    const float x = std::round(line_x + g.x);
    const glm::vec2 atlas(fonts_.atlas_size());
    // The atlas holds its first row at v = 0: a glyph's top is at p.y0.
    quads_.push_back({x + p.xoff * s.scale, baseline - p.yoff2 * s.scale, x + p.xoff2 * s.scale,
                      baseline - p.yoff * s.scale, glm::vec2{p.x0 / atlas.x, p.y1 / atlas.y},
                      glm::vec2{p.x1 / atlas.x, p.y0 / atlas.y}, color});
}

}  // namespace engine
