// Index of this file:
//   helpers
//   setting up
//   collecting the frame
//   the interface
//   drawing

#include "engine/gl/gl_render_backend.h"

#include "engine/gl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_assets.h"
#include "engine/core/world.h"
#include "engine/gl/gl_check.h"
#include "engine/gl/gl_projection.h"
#include "engine/gl/gl_scene_shaders.h"
#include "engine/gl/gl_ui_renderer.h"
#include "engine/gl/gl_version.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_fonts.h"

namespace engine {

// ---- helpers ----

namespace {

// The sampler uniforms are tied to these units once, when the programs are built. Unit 0 stays
// active during the item passes, so draw_items can bind a texture without choosing a unit.
constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;
// The shadow lookups per pixel of each column of the mesh programs.
constexpr int kShadowTaps[3] = {0, 1, 4};

glm::vec3 color_rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// The fog's share at a world point, before clamping to 0..1, is the dot
// product of this with (point, 1): linear in the view depth, from 0 at the
// fog's start to 1 at its end.
glm::vec4 fog_plane(const FrameView& view) {
    // Row 2 of the view matrix dotted with (point, 1) is view-space z; the sign makes it positive
    // in front of the camera for either handedness. With fog from 10 to 60, a point at depth 35
    // gets (35 - 10) / 50 = 0.5.
    const glm::vec4 depth_row = glm::row(view.view, 2) * projection_forward_sign(view.projection);
    // The floor avoids a division by zero or a reversed fog when the end is not beyond the start;
    // the fog then becomes a sharp step at its start.
    const float range = std::max(view.lighting.fog_end - view.lighting.fog_start, 1e-4f);
    return (depth_row - glm::vec4(0, 0, 0, view.lighting.fog_start)) / range;
}

// The order that puts draws of one mesh part and texture side by side, each
// run near to far.
template <class Item>
bool before_in_runs(const Item& a, const Item& b) {
    // gather only merges neighbours, so everything it compares has to be sorted on before the
    // depth.
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.mesh != b.mesh) return a.mesh->vertex_array < b.mesh->vertex_array;
    if (a.first_index != b.first_index) return a.first_index < b.first_index;
    if (a.index_count != b.index_count) return a.index_count < b.index_count;
    return a.view_depth < b.view_depth;
}

// The depth bias that keeps lit surfaces from shadowing themselves: about one
// and a half shadow texels, in the map's depth units. The sun's matrix is an
// orthographic projection times a rotation, so its rows give the scales.
float shadow_bias(const glm::mat4& light_matrix, int size) {
    // A row's length is clip units per metre, and the map spans 2 clip units. For example, a
    // length of 0.02 means 100 m across, so a 2048 map has texels of about 0.049 m. With a z row
    // of length 0.01 the bias is 1.5 * 0.049 * 0.005, about 0.00037.
    const glm::vec3 x_row(light_matrix[0][0], light_matrix[1][0], light_matrix[2][0]);
    const glm::vec3 z_row(light_matrix[0][2], light_matrix[1][2], light_matrix[2][2]);
    const float texel_metres = 2.0f / (glm::length(x_row) * static_cast<float>(size));
    // Halved because clip depth runs over -1..1 while the map stores 0..1.
    const float depth_per_metre = glm::length(z_row) * 0.5f;
    return 1.5f * texel_metres * depth_per_metre;
}

// A 1x1 depth texture the shadow sampler reads when shadows are off, so the
// sampler never points at a texture of the wrong kind.
unsigned make_lit_depth_texture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GLES takes a 24-bit depth texture's data only as unsigned ints: all ones is the far plane.
    const GLuint far = 0xffffffffu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

bool has_supported_gl(std::string* why) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        if (why) *why = "no OpenGL context is current";
        return false;
    }
    const auto parsed = parse_gl_version(version);
    if (!parsed || !gl_version_supported(*parsed)) {
        if (why)
            *why = std::string("the 3D view needs ") + gl_version_needed() + "; the driver gives " +
                   version;
        return false;
    }
    return true;
}

}  // namespace

// ---- setting up ----

GlRenderBackend::GlRenderBackend() = default;

GlRenderBackend::~GlRenderBackend() {
    // Both names stay 0 until init creates them, so after an early failure there is nothing to
    // delete here.
    if (sky_vertex_array_) glDeleteVertexArrays(1, &sky_vertex_array_);
    if (lit_depth_texture_) glDeleteTextures(1, &lit_depth_texture_);
}

bool GlRenderBackend::build_mesh_programs(std::string* why) {
    for (int textured = 0; textured < 2; ++textured) {
        for (int variant = 0; variant < 3; ++variant) {
            const int taps = kShadowTaps[variant];
            GlProgram& program = mesh_programs_[textured][variant];
            if (!program.build("mesh", gl_shaders::mesh_vertex(textured, taps).c_str(),
                               gl_shaders::mesh_fragment(textured, taps).c_str(), why))
                return false;
            program.use();
            // Uniform values stay with their program, so the units are set once here and not every
            // frame. The untextured programs declare no u_texture and those without taps no
            // u_shadow_map, yet both names are set on all six.
            program.set("u_texture", kTextureUnit);
            program.set("u_shadow_map", kShadowUnit);
        }
    }
    glUseProgram(0);
    return true;
}

bool GlRenderBackend::init(std::string* why) {
    if (!has_supported_gl(why)) return false;
    if (!build_mesh_programs(why) ||
        !shadow_program_.build("shadow", gl_shaders::kShadowVertex, gl_shaders::kShadowFragment,
                               why) ||
        !sky_program_.build("sky", gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, why)) {
        return false;
    }
    glGenVertexArrays(1, &sky_vertex_array_);
    lit_depth_texture_ = make_lit_depth_texture();
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rasteriser_ = rasteriser_of(renderer ? renderer : "");
    if (rasteriser_ == GlRasteriser::software)
        Log::info(std::string("software GL (") + renderer + "): lighter graphics at each quality");
    if (!gl_check("setting up the 3D view", why)) return false;
    init_ui();
    ready_ = true;
    return true;
}

void GlRenderBackend::init_ui() {
    ui_ = std::make_unique<GlUiRenderer>();
    ui_->set_font_folders(UiFonts::font_folders_for(Resources::roots()));
    std::string ui_why;
    // Without a font the rectangles and images still draw.
    if (!ui_->init(&ui_why))
        Log::error((ui_->ready() ? "text is not drawn: " : "the UI is not drawn: ") + ui_why);
    ui_ready_ = ui_->ready();
    if (!ui_ready_) return;
    ui_->set_texture_lookup([this](const Texture* t) { return texture_for(t); });
    ui_->set_opacity_test([this](unsigned id) { return textures_.opaque(id); });
}

void GlRenderBackend::prepare(const World* world) {
    if (!ready_) return;
    std::vector<std::string> names;
    if (world) {
        for (Component* c : world->components()) {
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(c))
                names.push_back(renderer->mesh());
        }
    }
    meshes_.prepare(names);
    if (!world) return;
    for (Asset* asset : assets_in_scenes(*world)) {
        const Texture* texture = dynamic_cast<const Texture*>(asset);
        if (const auto* material = dynamic_cast<const Material*>(asset))
            texture = material->main_texture();
        if (texture) textures_.prepare(*texture);
    }
}

void GlRenderBackend::set_quality_level(int level) {
    if (level < 0 || level >= kGlQualityLevels) {
        Log::warning("graphics quality " + std::to_string(level) + " is not a level (0 to " +
                     std::to_string(kGlQualityLevels - 1) + "): clamped");
    }
    // Nothing is rebuilt here: drawing asks quality() afresh, so the new level applies from the
    // next time the 3D view is drawn.
    quality_level_ = std::clamp(level, 0, kGlQualityLevels - 1);
}

GlQuality GlRenderBackend::quality() const {
    GlQuality q = gl_quality(quality_level_, rasteriser_);
    // Level 5 on a graphics card asks for 8 samples; a driver with a maximum of 4 gives 4. A
    // single sample smooths nothing, so a result of 1 becomes 0.
    q.msaa_samples = std::min(q.msaa_samples, max_samples_);
    if (q.msaa_samples < 2) q.msaa_samples = 0;
    return q;
}

// Returns 0 for no texture, the value by which draw_items picks the untextured program.
unsigned GlRenderBackend::texture_for(const Texture* texture) {
    return texture ? textures_.find(*texture) : 0;
}

// ---- collecting the frame ----

void GlRenderBackend::begin_frame(const FrameView& view) {
    view_ = view;
    // set_bounds reads this frustum and the sign below for each queued mesh, so both must match
    // the new view before the first draw_mesh.
    view_frustum_ = GlFrustum(view.projection * view.view);
    view_forward_ = projection_forward_sign(view.projection);
    opaque_.clear();
    translucent_.clear();
    scene_drawn_ = false;
    if (ui_ready_) ui_->begin(view.viewport);
}

void GlRenderBackend::draw_mesh(const MeshDraw& draw) {
    if (!ready_ || !view_.has_camera) return;
    Item item;
    if (!make_item(draw, item)) return;
    // Opaque meshes out of view are kept: they may still shadow what is in it.
    if (item.color.a < 1.0f) {
        // Translucent items cast no shadow, because the sun's pass gathers opaque_ alone, so one
        // out of view can be dropped. The material colour's alpha alone decides: a see-through
        // texture under a colour of alpha 1 is drawn as opaque, without blending.
        if (item.in_view) translucent_.push_back(item);
    } else {
        opaque_.push_back(item);
    }
}

bool GlRenderBackend::pick_submesh(const std::string& name, const GlMesh& mesh, size_t slot,
                                   Item& item) {
    // Starts from the whole mesh, which is what a mesh without submeshes draws; a submesh narrows
    // the range below. For example, slot 3 of a mesh with three submeshes is refused, while slot 3
    // of a mesh with one draws that one.
    item.first_index = 0;
    item.index_count = mesh.index_count;
    item.closed = mesh.closed;
    // One submesh (or none) serves every material slot.
    if (mesh.submeshes.size() > 1 && slot >= mesh.submeshes.size()) {
        report_once("mesh \"" + name + "\" has no submesh " + std::to_string(slot) +
                    ": that material slot is not drawn");
        return false;
    }
    if (!mesh.submeshes.empty()) {
        const SubMesh& sub = mesh.submeshes[mesh.submeshes.size() == 1 ? 0 : slot];
        // Added in 64 bits, since a 32-bit sum could wrap round: 4294967295 + 2 would become 1 and
        // pass the test.
        if (static_cast<uint64_t>(sub.first_index) + sub.index_count > mesh.index_count) {
            report_once("mesh \"" + name + "\" submesh " + std::to_string(slot) +
                        " runs past its triangles: it is not drawn");
            return false;
        }
        item.first_index = sub.first_index;
        item.index_count = sub.index_count;
        item.closed = mesh.closed_submeshes[mesh.submeshes.size() == 1 ? 0 : slot];
    }
    // An empty part is skipped without a report.
    return item.index_count > 0;
}

void GlRenderBackend::report_once(const std::string& text) {
    // insert tells whether the text is new, so a message is repeated only if its wording differs,
    // for instance by another window size.
    if (reported_.insert(text).second) Log::error(text);
}

bool GlRenderBackend::make_item(const MeshDraw& draw, Item& item) {
    const GlMesh* mesh = meshes_.find(draw.mesh);
    if (!mesh || !pick_submesh(draw.mesh, *mesh, draw.submesh, item)) return false;
    item.mesh = mesh;
    item.model = draw.model;
    if (const Material* m = draw.material) {
        item.color = {m->color().r, m->color().g, m->color().b, m->color().a};
        item.texture = texture_for(m->main_texture());
        item.tiling = m->texture_tiling();
        item.offset = m->texture_offset();
    }
    // Comes after the mesh and model are filled in, as it reads both. An item without a material
    // keeps its defaults: white, untextured, tiling 1.
    set_bounds(item);
    return true;
}

void GlRenderBackend::set_bounds(Item& item) const {
    const glm::mat4& m = item.model;
    // The largest axis scale is used so that the sphere still covers a stretched mesh: with scales
    // 1, 3, 1 a radius of 2 becomes 6.
    const float scale = std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    item.centre = glm::vec3(m * glm::vec4(item.mesh->bounds_centre, 1));
    item.radius = item.mesh->bounds_radius * scale;
    item.in_view = view_frustum_.sees(item.centre, item.radius);
    // The sign turns view-space z into a distance that grows away from the camera, which both
    // depth sorts rely on. A camera looking along -Z sees a centre at z = -5 at depth 5.
    item.view_depth = view_forward_ * (view_.view * glm::vec4(item.centre, 1)).z;
}

// ---- the interface ----

void GlRenderBackend::draw_ui_rect(const Rect& rect, const Color& color) {
    if (ui_ready_) ui_->rect(rect, color);
}

void GlRenderBackend::draw_ui_image(const UiImageDraw& draw) {
    if (ui_ready_) ui_->image(draw);
}

void GlRenderBackend::draw_ui_text(const UiTextDraw& draw) {
    if (ui_ready_) ui_->text(draw);
}

void GlRenderBackend::begin_world_canvas(const glm::mat4& canvas_to_world) {
    if (ui_ready_) ui_->begin_world(canvas_to_world);
}

void GlRenderBackend::end_world_canvas() {
    if (ui_ready_) ui_->end_world();
}

// ---- drawing ----

void GlRenderBackend::draw_3d_now() {
    if (!ready_ || scene_drawn_) return;
    const glm::ivec2 size(static_cast<int>(std::lround(view_.viewport.x)),
                          static_cast<int>(std::lround(view_.viewport.y)));
    // A minimised window has no pixels: nothing to draw, nothing to report.
    if (size.x <= 0 || size.y <= 0) return;
    std::string why;
    if (!target_.ensure(size, quality().msaa_samples, &why)) {
        report_once("the 3D view cannot be drawn at " + std::to_string(size.x) + "x" +
                    std::to_string(size.y) + ": " + why);
        return;
    }
    // Under a full-screen opaque picture (the splash, the loading art) no
    // pixel of the 3D view would show.
    if (ui_ready_ && ui_->hides_view()) {
        target_.bind_window();
    } else {
        draw_scene();
        target_.resolve();
    }
    // Also set when the view was hidden, so that end_frame goes on to the UI.
    scene_drawn_ = true;
}

void GlRenderBackend::end_frame() {
    draw_3d_now();
    if (!scene_drawn_) return;
    if (ui_ready_) ui_->end();
    // Read after the UI has ended, so the capture includes it. A frame that could not be drawn
    // leaves the previous capture in place.
    if (capture_) captured_ = target_.read_pixels();
}

void GlRenderBackend::draw_scene() {
    // The UI drew last frame with state of its own.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const GlQuality q = quality();
    // Making the map binds framebuffers of its own: settle it before the view binds.
    // A scene without shadow distance has no shadows: no map, no lookups.
    const bool shadows = view_.has_camera && view_.lighting.shadow_distance > 0 &&
                         shadow_map_.ensure(q.shadow_map_size, q.smooth_shadows) &&
                         q.shadow_map_size > 0 && !opaque_.empty();
    // Like draws together, each run near to far, so the depth test spares the
    // shading of hidden pixels.
    std::stable_sort(opaque_.begin(), opaque_.end(), before_in_runs<Item>);
    // Stays the identity when shadows are off; the program variant chosen below then makes no use
    // of it.
    glm::mat4 light_matrix(1.0f);
    if (shadows) {
        light_matrix = GlShadowMap::fit(view_, shadow_map_.size());
        draw_shadow_map(light_matrix);
    }
    // Bound only now because the shadow pass draws into a framebuffer of its own.
    target_.bind_scene();
    const bool plain_sky = view_.has_camera && sky_is_plain();
    const Color& clear = plain_sky ? view_.lighting.sky_horizon_color : view_.clear_color;
    // Alpha 1 matches what the sky shader writes, so both ways of filling the background give the
    // same result.
    glClearColor(clear.r, clear.g, clear.b, plain_sky ? 1.0f : clear.a);
    // glClear obeys the write masks: with depth writes off, the old depths would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!view_.has_camera) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Must be set before the uniforms, because mesh_program picks its column from it and only that
    // column's programs receive this frame's values.
    shadow_variant_ = shadows ? (quality().shadow_taps >= 4 ? 2 : 1) : 0;
    set_frame_uniforms(light_matrix, shadows);
    draw_items(opaque_, true);
    // Behind everything, it only fills the pixels that nothing covers.
    if (!plain_sky) draw_sky();
    // On the solid surfaces they stand on, under the glass in front of them.
    if (ui_ready_) ui_->draw_world(view_.projection * view_.view, fog_plane(view_));
    // draw_sky turns culling off and the UI sets state of its own, so both are switched on again
    // for the translucent items.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    // Far to near, each over what is behind it; they do not hide one another.
    std::stable_sort(translucent_.begin(), translucent_.end(),
                     [](const Item& a, const Item& b) { return a.view_depth > b.view_depth; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque pixel keeps it opaque: 0.25 over 1
    // gives 0.25 + 0.75 = 1, where the colour's factors would give 0.0625 + 0.75 = 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // The runs keep their order here: sorting them nearest first would undo the far-to-near order
    // that blending needs.
    draw_items(translucent_, false);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void GlRenderBackend::draw_shadow_map(const glm::mat4& light_matrix) {
    shadow_map_.begin();
    shadow_program_.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The first value scales with the surface's slope and the second is a constant step. They only
    // act while the offset is enabled, which the loop does for open parts.
    glPolygonOffset(1.5f, 2.0f);
    // The sun's view is right-handed, the camera's left-handed: what faces
    // out of a mesh turns clockwise there.
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    shadow_program_.set("u_light_matrix", light_matrix);
    const GlFrustum sun_frustum(light_matrix);
    // Tested against the sun's volume and not the camera's, so a mesh behind the camera can still
    // cast into the view.
    gather(opaque_, &sun_frustum);
    for (const Run& run : runs_) {
        // A closed part casts through its far side alone: half the pixels,
        // and no sunlit face meets its own depth, so it needs no offset. Open
        // ones cast from both sides, pushed back against shadowing themselves.
        if (run.item->closed) {
            glEnable(GL_CULL_FACE);
            glDisable(GL_POLYGON_OFFSET_FILL);
        } else {
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
        }
        draw_run(run);
    }
    // draw_scene sets the culled face again but not the winding; left at clockwise, the view pass
    // would cull the sides facing the camera.
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderBackend::draw_sky() {
    glEnable(GL_DEPTH_TEST);
    // The sky's corners lie at depth 1, the same as the cleared buffer, so GL_LESS would reject
    // them everywhere.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    sky_program_.use();
    // Only the camera's turn matters for the sky, not where it stands.
    const glm::mat4 rotation(glm::mat3(view_.view));
    sky_program_.set("u_inverse_rotation_projection", glm::inverse(view_.projection * rotation));
    sky_program_.set("u_horizon", color_rgb(view_.lighting.sky_horizon_color));
    sky_program_.set("u_zenith", color_rgb(view_.lighting.sky_zenith_color));
    sky_program_.set("u_grid", gl_shaders::kSkyGrid);
    // The corners come from gl_VertexID and no attributes are read, but a core profile still
    // refuses to draw without a vertex array bound.
    glBindVertexArray(sky_vertex_array_);
    // Two triangles for each cell: a grid of 8 would take 6 * 8 * 8 = 384 vertices. The count must
    // agree with the u_grid set above.
    glDrawArrays(GL_TRIANGLES, 0, 6 * gl_shaders::kSkyGrid * gl_shaders::kSkyGrid);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Equal ends make the gradient constant. Alpha is left out, as the sky is drawn with alpha 1
// whatever the colours hold.
bool GlRenderBackend::sky_is_plain() const {
    const Color& a = view_.lighting.sky_horizon_color;
    const Color& b = view_.lighting.sky_zenith_color;
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

GlProgram& GlRenderBackend::mesh_program(bool textured) {
    return mesh_programs_[textured ? 1 : 0][shadow_variant_];
}

void GlRenderBackend::set_frame_uniforms(const glm::mat4& light_matrix, bool shadows) {
    set_frame_uniforms(mesh_program(false), light_matrix, shadows);
    set_frame_uniforms(mesh_program(true), light_matrix, shadows);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadow_map_.texture() : lit_depth_texture_);
    // Leaves the colour texture's unit active, which draw_items counts on; otherwise its binds
    // would replace the shadow map.
    glActiveTexture(GL_TEXTURE0 + kTextureUnit);
}

void GlRenderBackend::set_frame_uniforms(GlProgram& program, const glm::mat4& light_matrix,
                                         bool shadows) {
    program.use();
    const FrameLighting& light = view_.lighting;
    // Normalising a zero vector would give NaN and spoil the lighting, so a missing direction
    // means straight down. The vector points the way the light travels: the shader negates it to
    // compare with normals.
    const glm::vec3 sun = glm::length(light.sun_direction) > 1e-6f
                              ? glm::normalize(light.sun_direction)
                              : glm::vec3(0, -1, 0);
    program.set("u_view_projection", view_.projection * view_.view);
    program.set("u_light_matrix", light_matrix);
    // Keeps the divisions here and in shadow_bias valid when there is no map and its size is 0.
    const int map_size = std::max(shadow_map_.size(), 1);
    program.set("u_shadow_texel", 1.0f / static_cast<float>(map_size));
    program.set("u_shadow_bias", shadows ? shadow_bias(light_matrix, map_size) : 0.0f);
    program.set("u_sun_direction", sun);
    program.set("u_sun_light", color_rgb(light.sun_color) * light.sun_intensity);
    program.set("u_ambient", color_rgb(light.ambient_color));
    program.set("u_fog_plane", fog_plane(view_));
    program.set("u_fog_color", color_rgb(light.fog_color));
}

void GlRenderBackend::gather(const std::vector<Item>& items, const GlFrustum* sun) {
    instances_.clear();
    runs_.clear();
    const Item* previous = nullptr;
    for (const Item& item : items) {
        if (sun ? !sun->sees(item.centre, item.radius) : !item.in_view) continue;
        // Compares with the last item kept, so culled ones in between do not break a run. Kept
        // items A, A, B give two runs: A from record 0 with count 2, and B from record 2 with
        // count 1. The sun's pass ignores textures because it writes depth only.
        const bool joins =
            previous && previous->mesh == item.mesh && previous->first_index == item.first_index &&
            previous->index_count == item.index_count && (sun || previous->texture == item.texture);
        if (joins) {
            ++runs_.back().count;
        } else {
            // The run points into the caller's vector, which must not be sorted or grown until the
            // runs are drawn.
            runs_.push_back({&item, static_cast<uint32_t>(instances_.size()), 1});
        }
        previous = &item;
        GlInstance& record = instances_.emplace_back();
        record.model = item.model;
        // The sun's depth pass reads the transform alone.
        if (sun) continue;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the model matrix itself would tilt them.
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(item.model));
        for (int c = 0; c < 3; ++c) record.normal_matrix[c] = normal[c];
        record.color = item.color;
        record.uv_transform = {item.tiling, item.offset};
    }
    if (!instances_.empty()) instance_buffer_.upload(instances_);
}

void GlRenderBackend::draw_run(const Run& run) const {
    glBindVertexArray(run.item->mesh->vertex_array);
    // GL 3.3 has no base-instance draw, so the instance attributes are pointed at the run's first
    // record instead. They belong to the bound vertex array, hence the order of these two calls.
    instance_buffer_.attach(run.first_instance);
    // The index offset is passed in bytes: first index 300 starts at byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.item->index_count),
                            GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(
                                static_cast<uintptr_t>(run.item->first_index) * sizeof(uint32_t)),
                            static_cast<GLsizei>(run.count));
}

void GlRenderBackend::draw_items(const std::vector<Item>& items, bool nearest_run_first) {
    gather(items, nullptr);
    if (nearest_run_first) {
        // In a list sorted near to far within each run, a run's first item is its nearest, so it
        // stands for the whole run. Moving runs is harmless, as each carries the position of its
        // own records.
        std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
            return a.item->view_depth < b.item->view_depth;
        });
    }
    const GlProgram* used = nullptr;
    for (const Run& run : runs_) {
        GlProgram& program = mesh_program(run.item->texture != 0);
        if (&program != used) {
            program.use();
            used = &program;
        }
        // An untextured run leaves the old binding alone, since its program has no colour sampler.
        if (run.item->texture) glBindTexture(GL_TEXTURE_2D, run.item->texture);
        draw_run(run);
    }
}

}  // namespace engine
