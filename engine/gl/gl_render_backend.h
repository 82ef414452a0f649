#pragma once
// The window's drawing: the 3D view lit by the sun (with its shadow map), an
// ambient light, the sky gradient behind, the world-space canvases and
// distance fog, into the window (through a multisampled framebuffer at the
// higher qualities), then the UI over it. The caller swaps the window's buffers.
// Needs the window's GL 3.3 core context current from init() to destruction.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/gl/gl_frame_target.h"
#include "engine/gl/gl_frustum.h"
#include "engine/gl/gl_instance_buffer.h"
#include "engine/gl/gl_mesh_cache.h"
#include "engine/gl/gl_program.h"
#include "engine/gl/gl_quality.h"
#include "engine/gl/gl_shadow_map.h"
#include "engine/gl/gl_texture_cache.h"
#include "engine/render/render_backend.h"

namespace engine {

class GlUiRenderer;
class World;

class GlRenderBackend : public RenderBackend {
  public:
    GlRenderBackend();
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // Makes the shaders; false with *why when the context is not GL 3.3 core
    // or a shader fails. Without a working UI renderer the 3D view still
    // draws, and the failure is logged once.
    bool init(std::string* why);

    // Uploads every mesh of MeshLibrary and the textures the world's scenes
    // use (through materials or directly, in any reflected field); the other
    // textures of the content folders are never read. Called when content
    // loads and after a scene change, so no frame reads a file.
    void prepare(const World* world = nullptr);

    // Platform's graphics quality, 0..5 (out of range: clamped, with a warning).
    void set_quality_level(int level);
    int quality_level() const { return quality_level_; }
    // What the level gives on this driver (multisampling limited to its maximum).
    GlQuality quality() const;
    // Known once init has run.
    GlRasteriser rasteriser() const { return rasteriser_; }

    void begin_frame(const FrameView& view) override;
    void draw_mesh(const MeshDraw& draw) override;
    void draw_ui_rect(const Rect& rect, const Color& color) override;
    void draw_ui_image(const UiImageDraw& draw) override;
    void draw_ui_text(const UiTextDraw& draw) override;
    void begin_world_canvas(const glm::mat4& canvas_to_world) override;
    void end_world_canvas() override;
    void end_frame() override;
    // Draws the 3D items queued so far now; end_frame then adds only the UI
    // and shows the frame. For timing the 3D view apart from the UI.
    void draw_3d_now();

    // While on, each finished frame is read back and kept for read_pixels
    // (screenshots, tests); a read-back costs a few milliseconds a frame.
    void capture_frames(bool on) { capture_ = on; }
    // The last frame finished while capturing, RGBA8 with the top row first
    // (empty before one).
    const GlImage& read_pixels() const { return captured_; }

  private:
    // A mesh draw as the frame holds it until end_frame.
    struct Item {
        const GlMesh* mesh = nullptr;
        uint32_t first_index = 0;
        uint32_t index_count = 0;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        unsigned texture = 0;
        glm::vec2 tiling{1, 1};
        glm::vec2 offset{0, 0};
        float view_depth = 0;  // distance along the view direction, for sorting
        glm::vec3 centre{0};   // the world sphere around the mesh, for culling
        float radius = 0;
        bool in_view = true;  // otherwise it only casts a shadow
        bool closed = false;  // its triangles enclose a volume
    };

    // A run of like items drawn in one instanced call, their records in
    // instances_ from first_instance on.
    struct Run {
        const Item* item = nullptr;  // the first; the others share its mesh and texture
        uint32_t first_instance = 0;
        uint32_t count = 0;
    };

    void init_ui();
    bool make_item(const MeshDraw& draw, Item& item);
    bool pick_submesh(const std::string& name, const GlMesh& mesh, size_t slot, Item& item);
    // Logs each distinct problem once, not every frame.
    void report_once(const std::string& text);
    void draw_scene();
    void draw_shadow_map(const glm::mat4& light_matrix);
    void draw_sky();
    // The sky fills the clear instead of a pass when it is one colour.
    bool sky_is_plain() const;
    // Draws the items in view in runs; the opaque ones nearest run first.
    void draw_items(const std::vector<Item>& items, bool nearest_run_first);
    // Makes runs_ of consecutive items of the same mesh part and uploads
    // their records. With a sun frustum: the items it sees, whatever their
    // texture (the shadow pass); without: the items in view, by texture too.
    void gather(const std::vector<Item>& items, const GlFrustum* sun);
    void draw_run(const Run& run) const;
    GlProgram& mesh_program(bool textured);
    void set_bounds(Item& item) const;
    void set_frame_uniforms(const glm::mat4& light_matrix, bool shadows);
    void set_frame_uniforms(GlProgram& program, const glm::mat4& light_matrix, bool shadows);
    bool build_mesh_programs(std::string* why);
    unsigned texture_for(const Texture* texture);

    std::unique_ptr<GlUiRenderer> ui_;
    bool ui_ready_ = false;
    bool ready_ = false;
    bool scene_drawn_ = false;  // this frame's 3D view is already drawn
    bool capture_ = false;
    GlImage captured_;
    int quality_level_ = 2;
    int max_samples_ = 0;
    GlRasteriser rasteriser_ = GlRasteriser::gpu;
    unsigned sky_vertex_array_ = 0;
    unsigned lit_depth_texture_ = 0;

    // By texture (none, one) and shadow lookups (none, one, four).
    GlProgram mesh_programs_[2][3];
    int shadow_variant_ = 0;  // this frame's column of mesh_programs_
    GlProgram shadow_program_;
    GlProgram sky_program_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlFrameTarget target_;
    GlShadowMap shadow_map_;

    FrameView view_;
    GlFrustum view_frustum_;
    float view_forward_ = 1;  // the sign of view-space z in front of the camera
    std::vector<Item> opaque_;
    std::vector<Item> translucent_;
    std::vector<GlInstance> instances_;
    std::vector<Run> runs_;
    GlInstanceBuffer instance_buffer_;
    std::unordered_set<std::string> reported_;
};

}  // namespace engine
