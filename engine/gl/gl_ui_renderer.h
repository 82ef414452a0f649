#pragma once
// Draws the UI of a frame over the 3D view: plain rectangles, images (with
// their fill as bars or radial fills) and styled runs of text in a real font,
// batched and flushed at end(). Canvases placed in the 3D view are queued
// apart and drawn by draw_world() inside it. GlRenderBackend owns one and
// hands it the UI calls of the frame; it needs the window's GL 3.3 core
// context to be current from init() to its destruction.
//
// The text is laid out without GL (UiFonts bakes the font, TextLayout places
// its glyphs); this uploads the glyph atlas at init() and draws the quads.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/color.h"
#include "engine/render/rect.h"
#include "engine/render/ui_draw.h"

namespace engine {

class Texture;
class UiFonts;

class GlUiRenderer {
  public:
    // The GL texture name of a texture asset (0: none, the image draws as a
    // plain rectangle of its colour). Textures are expected as the texture
    // cache uploads them: the picture's bottom row at v = 0.
    using TextureLookup = std::function<unsigned(const Texture*)>;
    // Whether every pixel of a GL texture is opaque (none: none is).
    using OpacityTest = std::function<bool(unsigned)>;

    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Where init() looks for the fonts, in order (UiFonts::font_folders_for);
    // the system folder alone unless set.
    void set_font_folders(std::vector<std::filesystem::path> folders);

    // Makes the shaders and the font atlases; false (and *why) when it cannot.
    // When only a font is missing (*why names the paths tried) rectangles and
    // images still draw and text draws nothing: the caller logs *why once.
    bool init(std::string* why);
    // The shaders are made: rectangles and images draw.
    bool ready() const;
    bool has_fonts() const;
    void set_texture_lookup(TextureLookup lookup);
    void set_opacity_test(OpacityTest test);

    // Rectangles are in screen pixels with the origin bottom-left (engine::Rect).
    void begin(glm::vec2 viewport);
    void rect(const Rect& rect, const Color& color);
    void image(const UiImageDraw& draw);
    // The runs as TextLayout places them in the rectangle.
    void text(const UiTextDraw& draw);
    // Draws what was queued since begin(), in order, over what is on screen,
    // into the framebuffer bound at the time. The GL state it changes
    // (blending, depth test, culling, scissor, bindings) is put back after.
    void end();
    // Since begin(), an opaque rectangle or image has covered the whole
    // viewport: nothing drawn before it shows (what was queued before it is
    // dropped, and the caller may skip its 3D view).
    bool hides_view() const;

    // Until end_world(), what is queued belongs to a canvas in the 3D view:
    // in its pixels, which `canvas_to_world` places in the world. It never
    // covers the viewport, and end() does not draw it.
    void begin_world(const glm::mat4& canvas_to_world);
    void end_world();
    // Draws the world canvases queued since begin() into the framebuffer
    // bound, depth-tested against its depth without writing it, each canvas
    // in as few calls as its kinds and textures allow. A canvas out of view
    // or seen from behind is left out; one in the fog fades with it
    // (`fog_plane`: the fog's share at a world point p is dot(fog_plane, (p, 1))).
    // The GL state it changes is put back after.
    void draw_world(const glm::mat4& view_projection, const glm::vec4& fog_plane);

    // The fonts the text is drawn in, for measuring it with a TextLayout
    // (none loaded without fonts).
    const UiFonts& fonts() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
