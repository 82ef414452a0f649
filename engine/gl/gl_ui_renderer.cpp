// Draws the UI's glyph quads, images and plates with GL, in batches by
// texture, over the 3D view or on world canvases; text layout is engine/ui's.
// Index of this file:
//   vertices, batches and queues
//   shaders
//   the GL state kept around a UI pass
//   the renderer's state: atlas, programs, batching
//   the renderer's calls

#include "engine/gl/gl_ui_renderer.h"

#include "engine/gl/gl_api.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <limits>
#include <numbers>

#include "engine/gl/gl_frustum.h"
#include "engine/gl/gl_program.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_fonts.h"

namespace engine {

// A namespace of their own rather than an anonymous one: a batched build puts
// these helpers beside the other GL files' and inside the renderer's state.
namespace gl_ui {

// ---- vertices, batches and queues ----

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

// ---- shaders ----

// Far off or seen edge-on, 1 or 2 mm in front of a surface is more than the
// depth buffer tells apart: a world canvas is pulled this far towards the
// camera (a share of its depth slope, and units of the depth buffer), so
// letters on a plate do not flicker in and out of it.
constexpr float kWorldOffsetFactor = -1;
constexpr float kWorldOffsetUnits = -2;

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
    return "#define KIND " + std::to_string(static_cast<int>(kind)) + "\n" + body;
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

// ---- the GL state kept around a UI pass ----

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

// ---- the renderer's state: atlas, programs, batching ----

struct GlUiRenderer::State {
    std::vector<std::filesystem::path> font_folders{UiFonts::kSystemFontFolder};
    TextureLookup lookup;
    std::array<GlProgram, kKinds> programs;
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint sampler = 0;
    GLuint atlas = 0;
    UiFonts fonts;
    TextLayout layout{fonts};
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

    void text(const UiTextDraw& draw) {
        for (const GlyphQuad& g : layout.place(draw))
            quad(kGlyph, atlas, g.x0, g.y0, g.x1, g.y1, g.uv_bl, g.uv_tr, g.color);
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

    bool make_fonts(std::string* why) {
        GLint max_size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
        if (!fonts.load(font_folders, max_size, why)) return false;
        const glm::ivec2 size = fonts.atlas_size();
        atlas = make_texture(GL_R8, GL_RED, size.x, size.y, fonts.atlas_pixels().data());
        fonts.drop_atlas_pixels();
        return true;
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

GlUiRenderer::GlUiRenderer() : state_(std::make_unique<State>()) {}
GlUiRenderer::~GlUiRenderer() = default;

// ---- the renderer's calls ----

void GlUiRenderer::set_font_folders(std::vector<std::filesystem::path> folders) {
    state_->font_folders = std::move(folders);
}

bool GlUiRenderer::init(std::string* why) {
    state_->release();
    state_->fonts = UiFonts();
    if (!state_->make_gl(why)) {
        state_->release();
        return false;
    }
    return state_->make_fonts(why);
}

bool GlUiRenderer::ready() const {
    return state_->made();
}

bool GlUiRenderer::has_fonts() const {
    return state_->fonts.loaded();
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
    if (!state_->made() || !state_->fonts.loaded()) return;
    state_->text(draw);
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

const UiFonts& GlUiRenderer::fonts() const {
    return state_->fonts;
}

}  // namespace engine
