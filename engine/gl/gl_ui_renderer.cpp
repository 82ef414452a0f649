#include "engine/gl/gl_ui_renderer.h"

#include <epoxy/gl.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <glm/ext/matrix_clip_space.hpp>
#include <iterator>
#include <limits>
#include <numbers>

#include "engine/gl/gl_frustum.h"
#include "engine/gl/gl_program.h"

namespace engine {

// A namespace of their own rather than an anonymous one: a batched build puts
// these helpers beside the other GL files' and inside the renderer's state.
namespace gl_ui {

// Screen pixel heights baked into the atlas: they cover the game's text at
// its usual canvas scales.
constexpr std::array<float, 10> kBakedSizes{12, 16, 20, 24, 32, 40, 48, 64, 80, 96};
// Between glyphs, so linear filtering of a scaled glyph never reads a neighbour.
constexpr int kGlyphPadding = 2;
constexpr int kAtlasWidth = 2048;
constexpr char32_t kReplacement = 0xFFFD;

// Printable ASCII and Latin-1, and the punctuation and signs text is likely to hold.
std::vector<char32_t> wanted_codepoints() {
    std::vector<char32_t> out;
    for (char32_t c = 32; c < 127; ++c) out.push_back(c);
    for (char32_t c = 160; c < 256; ++c) out.push_back(c);
    for (char32_t c :
         {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0xFFFD})
        out.push_back(c);
    return out;
}

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding goes on at
// the next byte.
std::vector<char32_t> decode_utf8(const std::string& text) {
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const size_t extra = (lead >> 5) == 6    ? 1
                             : (lead >> 4) == 14 ? 2
                             : (lead >> 3) == 30 ? 3
                                                 : 0;
        bool ok = extra > 0 && i + extra < text.size();
        char32_t cp = lead & (0x3Fu >> extra);
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        ok = ok && cp >= kSmallest[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        out.push_back(ok ? cp : kReplacement);
        i += ok ? extra + 1 : 1;
    }
    return out;
}

struct Face {
    std::vector<unsigned char> data;  // stbtt_fontinfo points into it
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, line_gap = 0;         // font units
    std::vector<int> codepoints;                       // sorted; the glyphs baked
    std::vector<std::vector<stbtt_packedchar>> baked;  // per baked size, per codepoint
    int fallback = 0;                                  // index drawn for a missing codepoint

    int index_of(char32_t cp) const {
        const auto it =
            std::lower_bound(codepoints.begin(), codepoints.end(), static_cast<int>(cp));
        if (it == codepoints.end() || *it != static_cast<int>(cp)) return fallback;
        return static_cast<int>(it - codepoints.begin());
    }
};

// A face at one drawn size: which baked size it comes from and how much it is scaled.
struct Sized {
    const Face* face = nullptr;
    size_t baked = 0;
    float scale = 1;                    // drawn / baked
    float ascent = 0, line_height = 0;  // pixels

    float advance(int index) const {
        return face->baked[baked][static_cast<size_t>(index)].xadvance * scale;
    }
};

uint32_t read_be(const std::vector<unsigned char>& data, size_t at, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = (v << 8) | data[at + i];
    return v;
}

// stb_truetype trusts the file it is given: a truncated or foreign file
// would make it read past the end. A single TrueType or OpenType font whose
// tables all lie within the file is safe to hand it.
bool font_tables_fit(const std::vector<unsigned char>& data) {
    if (data.size() < 12) return false;
    const uint32_t version = read_be(data, 0, 4);
    if (version != 0x00010000 && version != 0x74727565 /* true */ &&
        version != 0x4F54544F /* OTTO */)
        return false;
    const size_t tables = read_be(data, 4, 2);
    if (12 + 16 * tables > data.size()) return false;
    for (size_t t = 0; t < tables; ++t) {
        const uint64_t offset = read_be(data, 12 + 16 * t + 8, 4);
        const uint64_t length = read_be(data, 12 + 16 * t + 12, 4);
        if (offset + length > data.size()) return false;
    }
    return true;
}

bool read_file(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
};

// What a triangle's pixels show: an image texture, the font atlas's coverage,
// or a plain colour. Each has a program of its own, so no pixel pays for a
// lookup it does not use: a software rasteriser runs both sides of a branch.
enum QuadKind : size_t { kImage, kGlyph, kPlain, kKinds };

struct Batch {
    QuadKind kind;
    GLuint texture;  // an image or the font atlas (none for plain colours)
    GLsizei first;
    GLsizei count;
};

// Triangles waiting to be drawn, in drawing order.
struct Queue {
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;

    void clear() {
        vertices.clear();
        batches.clear();
    }
};

// A canvas in the 3D view: its batches [first_batch, end_batch) of the world
// queue, so far.
struct WorldCanvas {
    glm::mat4 canvas_to_world{1.0f};
    size_t first_batch = 0;
    size_t end_batch = 0;
};

// The corners of the pixels a canvas's triangles cover.
struct PixelBounds {
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};

    bool empty() const { return low.x > high.x; }
};

// Far off or seen edge-on, 1 or 2 mm in front of a surface is more than the
// depth buffer tells apart: a world canvas is pulled this far towards the
// camera (a share of its depth slope, and units of the depth buffer), so
// letters on a plate do not flicker in and out of it.
constexpr float kWorldOffsetFactor = -1;
constexpr float kWorldOffsetUnits = -2;

// One laid-out glyph: its x from the start of its line.
struct PlacedGlyph {
    float x;
    int index;
    uint32_t run;
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
    float ascent = 0;
    float height = 0;

    // The line is as tall as the largest text on it.
    void fit(const Sized& s) {
        ascent = std::max(ascent, s.ascent);
        height = std::max(height, s.line_height);
    }
};

// A character of a text and the run it belongs to.
struct Char {
    char32_t cp;
    uint32_t run;
};

struct Layout {
    std::vector<Line> lines;
    std::vector<Sized> styles;  // per run
};

const char* const kVertexShader = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_transform;  // pixels to clip space
uniform float u_opacity;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = vec4(a_color.rgb, a_color.a * u_opacity);
    gl_Position = u_transform * vec4(a_pos, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
#if KIND == 0
    frag_color = v_color * texture(u_texture, v_uv);
#elif KIND == 1
    frag_color = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).r);
#else
    frag_color = v_color;
#endif
}
)";

std::string shader_for(QuadKind kind, const char* body) {
    return "#version 330 core\n#define KIND " + std::to_string(static_cast<int>(kind)) + "\n" +
           body;
}

GLuint make_texture(GLint internal_format, GLenum format, int width, int height,
                    const unsigned char* pixels) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internal_format, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return texture;
}

// The GL state end() changes, put back when it is done.
struct SavedGlState {
    GLboolean blend, depth, cull, scissor, offset, depth_mask;
    GLint depth_func;
    GLfloat offset_factor, offset_units;
    GLint src_rgb, dst_rgb, src_alpha, dst_alpha;
    GLint program, vertex_array, array_buffer, texture, sampler, active_texture;

    static SavedGlState read() {
        SavedGlState s{};
        s.blend = glIsEnabled(GL_BLEND);
        s.depth = glIsEnabled(GL_DEPTH_TEST);
        s.cull = glIsEnabled(GL_CULL_FACE);
        s.scissor = glIsEnabled(GL_SCISSOR_TEST);
        s.offset = glIsEnabled(GL_POLYGON_OFFSET_FILL);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depth_mask);
        glGetIntegerv(GL_DEPTH_FUNC, &s.depth_func);
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &s.offset_factor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &s.offset_units);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.src_rgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.dst_rgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &s.src_alpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &s.dst_alpha);
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertex_array);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.array_buffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &s.active_texture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetIntegerv(GL_SAMPLER_BINDING, &s.sampler);
        return s;
    }

    void restore() const {
        const auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_DEPTH_TEST, depth);
        set(GL_CULL_FACE, cull);
        set(GL_SCISSOR_TEST, scissor);
        set(GL_POLYGON_OFFSET_FILL, offset);
        glDepthMask(depth_mask);
        glDepthFunc(static_cast<GLenum>(depth_func));
        glPolygonOffset(offset_factor, offset_units);
        glBlendFuncSeparate(static_cast<GLenum>(src_rgb), static_cast<GLenum>(dst_rgb),
                            static_cast<GLenum>(src_alpha), static_cast<GLenum>(dst_alpha));
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vertex_array));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(array_buffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glBindSampler(0, static_cast<GLuint>(sampler));
        glActiveTexture(static_cast<GLenum>(active_texture));
    }
};

}  // namespace gl_ui

using namespace gl_ui;

struct GlUiRenderer::State {
    std::vector<std::filesystem::path> font_folders{kSystemFontFolder};
    TextureLookup lookup;
    std::array<GlProgram, kKinds> programs;
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint sampler = 0;
    GLuint atlas = 0;
    glm::vec2 atlas_size{1, 1};
    std::array<Face, 3> faces;  // regular, bold, italic
    bool fonts = false;
    glm::vec2 viewport{0, 0};
    Queue screen;
    Queue world;  // the world canvases' triangles
    std::vector<WorldCanvas> world_canvases;
    bool in_world = false;  // between begin_world and end_world
    OpacityTest opacity;
    bool covered = false;  // see hides_view

    ~State() { release(); }

    // Only names that were made: without init() there may be no context at all.
    void release() {
        if (atlas) glDeleteTextures(1, &atlas);
        if (vertex_buffer) glDeleteBuffers(1, &vertex_buffer);
        if (sampler) glDeleteSamplers(1, &sampler);
        if (vertex_array) glDeleteVertexArrays(1, &vertex_array);
        for (GlProgram& program : programs) program.release();
        atlas = vertex_buffer = vertex_array = sampler = 0;
    }

    bool made() const { return programs[kPlain].built(); }

    // --- drawing ----------------------------------------------------------

    void triangle(QuadKind kind, GLuint texture, const Vertex& a, const Vertex& b,
                  const Vertex& c) {
        if (kind == kPlain) texture = 0;
        Queue& q = in_world ? world : screen;
        // A world canvas draws with its own transform: it never joins the one before.
        const size_t own_first = in_world ? world_canvases.back().first_batch : 0;
        if (q.batches.size() == own_first || q.batches.back().kind != kind ||
            q.batches.back().texture != texture)
            q.batches.push_back({kind, texture, static_cast<GLsizei>(q.vertices.size()), 0});
        q.vertices.insert(q.vertices.end(), {a, b, c});
        q.batches.back().count += 3;
        if (in_world) world_canvases.back().end_batch = q.batches.size();
    }

    // A quad from (x0, y0) to (x1, y1), y up, with the texture coordinates
    // of its bottom-left and top-right corners.
    void quad(QuadKind kind, GLuint texture, float x0, float y0, float x1, float y1,
              glm::vec2 uv_bl, glm::vec2 uv_tr, const Color& c) {
        const Vertex bl{x0, y0, uv_bl.x, uv_bl.y, c.r, c.g, c.b, c.a};
        const Vertex br{x1, y0, uv_tr.x, uv_bl.y, c.r, c.g, c.b, c.a};
        const Vertex tr{x1, y1, uv_tr.x, uv_tr.y, c.r, c.g, c.b, c.a};
        const Vertex tl{x0, y1, uv_bl.x, uv_tr.y, c.r, c.g, c.b, c.a};
        triangle(kind, texture, bl, br, tr);
        triangle(kind, texture, bl, tr, tl);
    }

    // The rectangle turned by `degrees` counter-clockwise about its centre,
    // the whole texture on it.
    void turned_quad(QuadKind kind, GLuint texture, const Rect& r, float degrees, const Color& c) {
        const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
        const glm::vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        const glm::vec2 along = glm::vec2{std::cos(angle), std::sin(angle)} * (r.width / 2);
        const glm::vec2 up = glm::vec2{-std::sin(angle), std::cos(angle)} * (r.height / 2);
        auto corner = [&](float sx, float sy) {
            const glm::vec2 p = centre + along * sx + up * sy;
            return Vertex{p.x, p.y, (sx + 1) / 2, (sy + 1) / 2, c.r, c.g, c.b, c.a};
        };
        const Vertex bl = corner(-1, -1), br = corner(1, -1), tr = corner(1, 1), tl = corner(-1, 1);
        triangle(kind, texture, bl, br, tr);
        triangle(kind, texture, bl, tr, tl);
    }

    // An image without a texture draws as a plain rectangle of its colour.
    static QuadKind kind_of(GLuint texture) { return texture ? kImage : kPlain; }

    GLuint texture_of(const Texture* texture) const {
        return texture && lookup ? lookup(texture) : 0;
    }

    // A quad that will hide everything under it: queued quads need not draw.
    // A world canvas's pixels are not the screen's: its quads never cover it.
    void cover_if_opaque(QuadKind kind, GLuint texture, const Rect& r, const Color& c) {
        if (in_world) return;
        const bool opaque = c.a >= 1 && (kind == kPlain || (opacity && opacity(texture)));
        const bool covers =
            r.x <= 0 && r.y <= 0 && r.x + r.width >= viewport.x && r.y + r.height >= viewport.y;
        if (!opaque || !covers) return;
        screen.clear();
        covered = true;
    }

    // A point of the rectangle given as fractions of it (0..1, y up), with the
    // texture coordinate there.
    static Vertex at(const Rect& r, glm::vec2 f, const Color& c) {
        return {r.x + f.x * r.width, r.y + f.y * r.height, f.x, f.y, c.r, c.g, c.b, c.a};
    }

    // The swept part of the rectangle, clockwise from the top centre, as a fan
    // around the centre: every corner passed, then the point where the sweep ends.
    void radial(GLuint texture, const Rect& r, float amount, const Color& c) {
        const float end = amount * 2 * std::numbers::pi_v<float>;
        // Corners in sweep order, at their angles in the rectangle's own
        // square space (so each lies an eighth of a turn past an edge centre).
        static constexpr std::array<glm::vec2, 4> kCorners{glm::vec2{1, 1}, glm::vec2{1, 0},
                                                           glm::vec2{0, 0}, glm::vec2{0, 1}};
        std::vector<glm::vec2> rim{{0.5f, 1}};
        for (size_t i = 0; i < kCorners.size(); ++i) {
            const float angle = (0.25f + 0.5f * static_cast<float>(i)) * std::numbers::pi_v<float>;
            if (angle < end) rim.push_back(kCorners[i]);
        }
        const glm::vec2 dir{std::sin(end), std::cos(end)};
        const float reach = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
        rim.push_back(glm::vec2{0.5f, 0.5f} + dir * reach);
        const Vertex centre = at(r, {0.5f, 0.5f}, c);
        for (size_t i = 0; i + 1 < rim.size(); ++i)
            triangle(kind_of(texture), texture, centre, at(r, rim[i], c), at(r, rim[i + 1], c));
    }

    // --- text -------------------------------------------------------------

    const Face& face_of(const TextStyle& style) const {
        // No bold oblique face: bold reads as the stronger emphasis.
        if (style.bold) return faces[1];
        return style.italic ? faces[2] : faces[0];
    }

    Sized sized(const TextStyle& style) const {
        Sized s;
        s.face = &face_of(style);
        const auto size = static_cast<float>(style.size);
        const auto it = std::lower_bound(kBakedSizes.begin(), kBakedSizes.end(), size);
        s.baked = it == kBakedSizes.end() ? kBakedSizes.size() - 1
                                          : static_cast<size_t>(it - kBakedSizes.begin());
        s.scale = size / kBakedSizes[s.baked];
        const float units = stbtt_ScaleForPixelHeight(&s.face->info, size);
        s.ascent = static_cast<float>(s.face->ascent) * units;
        s.line_height =
            static_cast<float>(s.face->ascent - s.face->descent + s.face->line_gap) * units;
        return s;
    }

    // The characters of the runs in order, each with its run, and the runs'
    // faces at their sizes. Runs of no size show nothing.
    void read_runs(const std::vector<TextRun>& runs, std::vector<Char>& chars,
                   std::vector<Sized>& styles) const {
        for (uint32_t r = 0; r < runs.size(); ++r) {
            const bool shown = runs[r].style.size > 0;
            styles.push_back(shown ? sized(runs[r].style) : Sized{});
            if (!shown) continue;
            for (char32_t cp : decode_utf8(runs[r].text)) chars.push_back({cp, r});
        }
    }

    // Lines of the runs; with a positive `wrap_width` words move to a new line
    // rather than cross it. Spaces where a line wraps, and at the end of a
    // line, take no room.
    Layout lay_out(const std::vector<TextRun>& runs, float wrap_width) const {
        std::vector<Char> chars;
        Layout layout;
        read_runs(runs, chars, layout.styles);
        const std::vector<Sized>& styles = layout.styles;
        std::vector<Line>& lines = layout.lines;
        lines.emplace_back();
        float pending = 0;  // spaces waiting for the next word on the line
        size_t i = 0;
        while (i < chars.size()) {
            const Sized& s = styles[chars[i].run];
            const char32_t cp = chars[i].cp;
            if (cp == '\n') {
                lines.back().fit(s);
                lines.emplace_back();
                pending = 0;
                ++i;
            } else if (is_blank(cp)) {
                lines.back().fit(s);
                if (cp != '\r') pending += s.advance(s.face->index_of(' '));
                ++i;
            } else {
                const size_t end = word_end(chars, i);
                if (wrap_width > 0 && !lines.back().glyphs.empty() &&
                    lines.back().width + pending + word_width(chars, styles, i, end) > wrap_width) {
                    lines.emplace_back();
                    pending = 0;
                }
                place_word(chars, styles, i, end, pending, lines.back());
                i = end;
                pending = 0;
            }
        }
        // An empty last line (text ending in "\n") still takes a line's height.
        if (lines.back().height == 0 && !chars.empty()) lines.back().fit(styles[chars.back().run]);
        return layout;
    }

    static bool is_blank(char32_t cp) { return cp == ' ' || cp == '\t' || cp == '\r'; }

    static size_t word_end(const std::vector<Char>& chars, size_t begin) {
        size_t end = begin;
        while (end < chars.size() && chars[end].cp != '\n' && !is_blank(chars[end].cp)) ++end;
        return end;
    }

    static float word_width(const std::vector<Char>& chars, const std::vector<Sized>& styles,
                            size_t begin, size_t end) {
        float width = 0;
        for (size_t i = begin; i < end; ++i) {
            const Sized& g = styles[chars[i].run];
            width += g.advance(g.face->index_of(chars[i].cp));
        }
        return width;
    }

    // Puts the word after the line's text and the spaces before it.
    static void place_word(const std::vector<Char>& chars, const std::vector<Sized>& styles,
                           size_t begin, size_t end, float spaces, Line& line) {
        float x = line.width + spaces;
        for (size_t i = begin; i < end; ++i) {
            const Sized& g = styles[chars[i].run];
            const int index = g.face->index_of(chars[i].cp);
            line.glyphs.push_back({x, index, chars[i].run});
            line.fit(g);
            x += g.advance(index);
        }
        line.width = x;
    }

    void glyph(const PlacedGlyph& g, const Sized& s, float line_x, float baseline, const Color& c) {
        const stbtt_packedchar& p = s.face->baked[s.baked][static_cast<size_t>(g.index)];
        // A space, or text that cannot be seen.
        if (p.x1 == p.x0 || p.y1 == p.y0 || c.a <= 0) return;
        const float x = std::round(line_x + g.x);
        // The atlas holds its first row at v = 0: a glyph's top is at p.y0.
        const glm::vec2 uv_bl{p.x0 / atlas_size.x, p.y1 / atlas_size.y};
        const glm::vec2 uv_tr{p.x1 / atlas_size.x, p.y0 / atlas_size.y};
        quad(kGlyph, atlas, x + p.xoff * s.scale, baseline - p.yoff2 * s.scale,
             x + p.xoff2 * s.scale, baseline - p.yoff * s.scale, uv_bl, uv_tr, c);
    }

    void draw_text(const UiTextDraw& draw) {
        const Layout layout = lay_out(draw.runs, draw.rect.width);
        const std::vector<Line>& lines = layout.lines;
        float total = 0;
        for (const Line& line : lines) total += line.height;
        const int align = static_cast<int>(draw.alignment);
        const Rect& r = draw.rect;
        const float top = align < 3   ? r.y + r.height
                          : align < 6 ? r.y + (r.height + total) / 2
                                      : r.y + total;
        float line_top = top;
        for (const Line& line : lines) {
            const float slack = r.width - line.width;
            const float x = std::round(r.x + (align % 3 == 0   ? 0
                                              : align % 3 == 1 ? slack / 2
                                                               : slack));
            const float baseline = std::round(line_top - line.ascent);
            for (const PlacedGlyph& g : line.glyphs)
                glyph(g, layout.styles[g.run], x, baseline, draw.runs[g.run].style.color);
            line_top -= line.height;
        }
    }

    // --- making -----------------------------------------------------------

    bool make_gl(std::string* why) {
        for (size_t k = 0; k < kKinds; ++k) {
            const QuadKind kind = static_cast<QuadKind>(k);
            GlProgram& program = programs[k];
            if (!program.build("UI", shader_for(kind, kVertexShader).c_str(),
                               shader_for(kind, kFragmentShader).c_str(), why))
                return false;
            program.use();
            program.set("u_texture", 0);
        }
        glUseProgram(0);
        glGenVertexArrays(1, &vertex_array);
        glGenBuffers(1, &vertex_buffer);
        glBindVertexArray(vertex_array);
        glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
        const auto attribute = [](GLuint index, GLint count, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offset));
        };
        attribute(0, 2, offsetof(Vertex, x));
        attribute(1, 2, offsetof(Vertex, u));
        attribute(2, 4, offsetof(Vertex, r));
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Images are read at about their own size, clamped at their edges:
        // no mipmaps (a software rasteriser pays dearly per pixel for them)
        // and never a line of the opposite edge, though the same textures
        // repeat and use mipmaps in the 3D view.
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return true;
    }

    // The first of the font folders that holds `file`.
    bool load_face(Face& face, const char* file, std::string* why) const {
        std::string tried;
        for (const std::filesystem::path& folder : font_folders) {
            const std::filesystem::path path = folder / file;
            if (read_file(path, face.data)) return open_face(face, path, why);
            tried += (tried.empty() ? "" : ", ") + path.string();
        }
        if (why) *why = std::string("no font ") + file + " (tried " + tried + ")";
        return false;
    }

    // Reads the metrics and which of the wanted characters the face has.
    static bool open_face(Face& face, const std::filesystem::path& path, std::string* why) {
        if (!font_tables_fit(face.data) || !stbtt_InitFont(&face.info, face.data.data(), 0)) {
            if (why) *why = "the font " + path.string() + " cannot be read";
            return false;
        }
        stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.line_gap);
        for (char32_t cp : wanted_codepoints())
            if (stbtt_FindGlyphIndex(&face.info, static_cast<int>(cp)) != 0)
                face.codepoints.push_back(static_cast<int>(cp));
        face.fallback = face.index_of(kReplacement);
        if (face.codepoints.empty() || face.codepoints.front() != ' ' ||
            face.ascent <= face.descent) {
            if (why) *why = "the font " + path.string() + " has no Latin letters";
            return false;
        }
        return true;
    }

    // One pack range per baked size of each face, written into the faces' tables.
    std::vector<std::vector<stbtt_pack_range>> pack_ranges() {
        std::vector<std::vector<stbtt_pack_range>> out;
        for (Face& face : faces) {
            face.baked.assign(kBakedSizes.size(),
                              std::vector<stbtt_packedchar>(face.codepoints.size()));
            std::vector<stbtt_pack_range>& ranges = out.emplace_back();
            for (size_t s = 0; s < kBakedSizes.size(); ++s) {
                stbtt_pack_range range{};
                range.font_size = kBakedSizes[s];
                range.array_of_unicode_codepoints = face.codepoints.data();
                range.num_chars = static_cast<int>(face.codepoints.size());
                range.chardata_for_range = face.baked[s].data();
                ranges.push_back(range);
            }
        }
        return out;
    }

    // Rows the atlas needs: the glyph boxes' area with room for the packing's
    // waste, in a power of two.
    int atlas_height(std::vector<std::vector<stbtt_pack_range>>& ranges) {
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, nullptr, kAtlasWidth, 1, 0, kGlyphPadding, nullptr))
            return 0;
        double area = 0;
        for (size_t f = 0; f < faces.size(); ++f) {
            std::vector<stbrp_rect> rects(faces[f].codepoints.size() * kBakedSizes.size());
            const int n =
                stbtt_PackFontRangesGatherRects(&context, &faces[f].info, ranges[f].data(),
                                                static_cast<int>(ranges[f].size()), rects.data());
            for (int i = 0; i < n; ++i)
                area += static_cast<double>(rects[static_cast<size_t>(i)].w) *
                        rects[static_cast<size_t>(i)].h;
        }
        stbtt_PackEnd(&context);
        int height = 256;
        while (height < area * 1.15 / kAtlasWidth) height *= 2;
        return height;
    }

    bool bake(std::string* why) {
        auto ranges = pack_ranges();
        GLint max_size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
        for (int height = atlas_height(ranges); height > 0 && height <= max_size; height *= 2) {
            std::vector<unsigned char> pixels(static_cast<size_t>(kAtlasWidth) *
                                              static_cast<size_t>(height));
            stbtt_pack_context context;
            if (!stbtt_PackBegin(&context, pixels.data(), kAtlasWidth, height, 0, kGlyphPadding,
                                 nullptr))
                break;
            bool packed = true;
            for (size_t f = 0; f < faces.size() && packed; ++f)
                packed = stbtt_PackFontRanges(&context, faces[f].data.data(), 0, ranges[f].data(),
                                              static_cast<int>(ranges[f].size())) != 0;
            stbtt_PackEnd(&context);
            if (!packed) continue;
            atlas = make_texture(GL_R8, GL_RED, kAtlasWidth, height, pixels.data());
            atlas_size = {kAtlasWidth, height};
            return true;
        }
        if (why) *why = "the glyphs of the UI fonts do not fit in a texture";
        return false;
    }

    bool make_fonts(std::string* why) {
        static constexpr const char* kFiles[] = {kRegularFont, kBoldFont, kItalicFont};
        faces = {};
        for (size_t f = 0; f < faces.size(); ++f)
            if (!load_face(faces[f], kFiles[f], why)) return false;
        return bake(why);
    }

    // Blending as the UI blends, no culling nor scissor, the UI's sampler and
    // `q`'s vertices uploaded; the caller sets the depth test.
    void prepare_drawing(const Queue& q) const {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, sampler);
        glBindVertexArray(vertex_array);
        glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.vertices.size() * sizeof(Vertex)),
                     q.vertices.data(), GL_STREAM_DRAW);
    }

    // Draws batches [first, end) of `q`, uploaded, with `transform` from
    // their pixels to clip space.
    void draw_batches(const Queue& q, size_t first, size_t end, const glm::mat4& transform,
                      float alpha) {
        size_t used = kKinds;
        for (size_t b = first; b < end; ++b) {
            const Batch& batch = q.batches[b];
            if (batch.kind != used) {
                GlProgram& program = programs[batch.kind];
                program.use();
                program.set("u_transform", transform);
                program.set("u_opacity", alpha);
                used = batch.kind;
            }
            if (batch.kind != kPlain) glBindTexture(GL_TEXTURE_2D, batch.texture);
            glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        }
    }

    void flush() {
        if (screen.vertices.empty() || viewport.x <= 0 || viewport.y <= 0) return;
        const SavedGlState saved = SavedGlState::read();
        prepare_drawing(screen);
        glDisable(GL_DEPTH_TEST);
        draw_batches(screen, 0, screen.batches.size(),
                     glm::ortho(0.0f, viewport.x, 0.0f, viewport.y), 1);
        saved.restore();
    }

    PixelBounds bounds_of(const WorldCanvas& canvas) const {
        PixelBounds bounds;
        if (canvas.first_batch == canvas.end_batch) return bounds;
        const Batch& last = world.batches[canvas.end_batch - 1];
        const auto begin = static_cast<size_t>(world.batches[canvas.first_batch].first);
        const auto end = static_cast<size_t>(last.first + last.count);
        for (size_t v = begin; v < end; ++v) {
            const glm::vec2 p{world.vertices[v].x, world.vertices[v].y};
            bounds.low = glm::min(bounds.low, p);
            bounds.high = glm::max(bounds.high, p);
        }
        return bounds;
    }

    // How much of a world canvas shows, 0 to 1: none when it is out of view
    // or seen from behind (it would read mirrored), and it fades as the fog
    // at its centre thickens, as the surface it stands on does.
    float world_opacity(const WorldCanvas& canvas, const glm::mat4& view_projection,
                        const GlFrustum& frustum, const glm::vec4& fog_plane) const {
        const PixelBounds b = bounds_of(canvas);
        if (b.empty()) return 0;
        const glm::mat4& m = canvas.canvas_to_world;
        // Seen from the front, the canvas's x and y axes turn counter-clockwise
        // on screen: the sign of the clip-space determinant of three of its
        // corners (x, y, w), whatever the camera's handedness and even with a
        // corner behind it.
        const auto corner = [&](float x, float y) {
            const glm::vec4 c = view_projection * m * glm::vec4(x, y, 0, 1);
            return glm::vec3(c.x, c.y, c.w);
        };
        const glm::vec3 origin = corner(b.low.x, b.low.y);
        if (glm::dot(origin, glm::cross(corner(b.high.x, b.low.y), corner(b.low.x, b.high.y))) <= 0)
            return 0;
        const glm::vec2 half = (b.high - b.low) * 0.5f;
        const glm::vec3 centre(m * glm::vec4(b.low + half, 0, 1));
        const float radius = std::max(glm::length(glm::vec3(m * glm::vec4(half.x, half.y, 0, 0))),
                                      glm::length(glm::vec3(m * glm::vec4(half.x, -half.y, 0, 0))));
        if (!frustum.sees(centre, radius)) return 0;
        return 1 - std::clamp(glm::dot(fog_plane, glm::vec4(centre, 1)), 0.0f, 1.0f);
    }

    void draw_world(const glm::mat4& view_projection, const glm::vec4& fog_plane) {
        if (world.vertices.empty()) return;
        const SavedGlState saved = SavedGlState::read();
        prepare_drawing(world);
        // Hidden by what stands in front, hiding nothing itself: the
        // translucent meshes after it still show what is behind them.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(kWorldOffsetFactor, kWorldOffsetUnits);
        const GlFrustum frustum(view_projection);
        for (const WorldCanvas& canvas : world_canvases) {
            const float alpha = world_opacity(canvas, view_projection, frustum, fog_plane);
            if (alpha > 0)
                draw_batches(world, canvas.first_batch, canvas.end_batch,
                             view_projection * canvas.canvas_to_world, alpha);
        }
        saved.restore();
    }
};

std::vector<std::filesystem::path> GlUiRenderer::font_folders_for(
    const std::vector<std::filesystem::path>& content_roots) {
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& root : content_roots) folders.push_back(root / "fonts");
    folders.push_back(kSystemFontFolder);
    return folders;
}

GlUiRenderer::GlUiRenderer() : state_(std::make_unique<State>()) {}
GlUiRenderer::~GlUiRenderer() = default;

void GlUiRenderer::set_font_folders(std::vector<std::filesystem::path> folders) {
    state_->font_folders = std::move(folders);
}

bool GlUiRenderer::init(std::string* why) {
    state_->release();
    state_->fonts = false;
    if (!state_->make_gl(why)) {
        state_->release();
        return false;
    }
    state_->fonts = state_->make_fonts(why);
    return state_->fonts;
}

bool GlUiRenderer::ready() const {
    return state_->made();
}

bool GlUiRenderer::has_fonts() const {
    return state_->fonts;
}

void GlUiRenderer::set_texture_lookup(TextureLookup lookup) {
    state_->lookup = std::move(lookup);
}

void GlUiRenderer::set_opacity_test(OpacityTest test) {
    state_->opacity = std::move(test);
}

void GlUiRenderer::begin(glm::vec2 viewport) {
    state_->viewport = viewport;
    state_->screen.clear();
    state_->world.clear();
    state_->world_canvases.clear();
    state_->in_world = false;
    state_->covered = false;
}

bool GlUiRenderer::hides_view() const {
    return state_->covered;
}

void GlUiRenderer::rect(const Rect& rect, const Color& color) {
    // Fully transparent: blending would leave every pixel as it is.
    if (!state_->made() || rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    state_->cover_if_opaque(kPlain, 0, rect, color);
    state_->quad(kPlain, 0, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, {0, 0},
                 {1, 1}, color);
}

void GlUiRenderer::image(const UiImageDraw& draw) {
    const Rect& r = draw.rect;
    if (!state_->made() || r.width <= 0 || r.height <= 0 || draw.color.a <= 0) return;
    const GLuint texture = state_->texture_of(draw.texture);
    const QuadKind kind = State::kind_of(texture);
    const float amount =
        std::isnan(draw.fill_amount) ? 0 : std::clamp(draw.fill_amount, 0.0f, 1.0f);
    switch (draw.fill_method) {
        case ImageFillMethod::None:
            if (draw.rotation != 0) {
                state_->turned_quad(kind, texture, r, draw.rotation, draw.color);
                break;
            }
            state_->cover_if_opaque(kind, texture, r, draw.color);
            state_->quad(kind, texture, r.x, r.y, r.x + r.width, r.y + r.height, {0, 0}, {1, 1},
                         draw.color);
            break;
        case ImageFillMethod::Horizontal:
            if (amount > 0)
                state_->quad(kind, texture, r.x, r.y, r.x + r.width * amount, r.y + r.height,
                             {0, 0}, {amount, 1}, draw.color);
            break;
        case ImageFillMethod::Radial:
            if (amount > 0) state_->radial(texture, r, amount, draw.color);
            break;
    }
}

void GlUiRenderer::text(const UiTextDraw& draw) {
    if (!state_->made() || !state_->fonts) return;
    state_->draw_text(draw);
}

void GlUiRenderer::end() {
    end_world();
    if (state_->made()) state_->flush();
    state_->screen.clear();
}

void GlUiRenderer::begin_world(const glm::mat4& canvas_to_world) {
    const size_t first = state_->world.batches.size();
    state_->world_canvases.push_back({canvas_to_world, first, first});
    state_->in_world = true;
}

void GlUiRenderer::end_world() {
    state_->in_world = false;
}

void GlUiRenderer::draw_world(const glm::mat4& view_projection, const glm::vec4& fog_plane) {
    if (state_->made()) state_->draw_world(view_projection, fog_plane);
}

glm::vec2 GlUiRenderer::measure(const TextRun& run) const {
    if (!state_->fonts) return {0, 0};
    glm::vec2 size{0, 0};
    for (const Line& line : state_->lay_out({run}, 0).lines) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    return size;
}

}  // namespace engine
