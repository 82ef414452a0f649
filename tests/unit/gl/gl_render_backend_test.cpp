/*
 * Draws small scenes through the GL backend and checks single pixels of the picture that comes
 * back, together with the log where a warning or an error is expected. A test builds materials and
 * a view with the fixture's helpers, draws one frame or more, then projects known world points
 * into the picture and compares the colours there with a tolerance. Where a test needs interface
 * pictures, it calls begin_frame, the draws, end_frame and read_pixels itself, in that order.
 * Image and mesh files are written to scratch folders that go with the test. The asset and mesh
 * libraries are shared by the whole process, so the tests that point them at a scratch folder
 * reset them at the end.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/gl/gl_png_writer.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "gl_test_view.h"
#include "tests/support/image_files.h"

namespace {

using namespace gl_test;
using engine::Color;
namespace fs = std::filesystem;

const Color kRed{1, 0, 0, 1};
// The background that tests expect where nothing is drawn and they set no sky of their own, so it
// has to agree with the sky in the views that look_at returns.
const Color kSky{0.2f, 0.2f, 0.2f, 1};

// A folder of its own for one test, created at construction and deleted with everything in it when
// the object leaves scope. Paths taken from it are dead after that.
class ScratchDir {
  public:
    // The random number in the name keeps test processes that run at the same time out of each
    // other's folders.
    ScratchDir()
        : path_(fs::temp_directory_path() /
                ("cargame-gl-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~ScratchDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A 2x2 image, top row first: red, green / blue, white.
fs::path write_checker(const fs::path& file) {
    // The PNG writer does not create folders, so a caller may name a file in a subfolder that is
    // not there yet, such as textures/tiles.png.
    fs::create_directories(file.parent_path());
    const unsigned char px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The last argument is the length of a row in bytes: 2 pixels of 4 bytes make 8.
    stbi_write_png(file.c_str(), 2, 2, 4, px, 8);
    return file;
}

using GlBackend = GlViewTest;

// The cube is red where it stands and only there, with and without
// multisampling, and the picture has the viewport's size.
TEST_F(GlBackend, RedCubeInTheMiddleAtEveryQuality) {
    auto red = paint(kRed);
    const auto view = look_at({0, 0, -4}, {0, 0, 0});
    for (int level : {0, 2, 5}) {
        SCOPED_TRACE("quality " + std::to_string(level));
        backend_->set_quality_level(level);
        const auto image = render(view, {draw("cube", red.get(), {0, 0, 0})});
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 2), rgba(kRed)));
        // The cube reaches 0.5 from its centre, so its near face lies at z = -0.5. This point is
        // 0.1 inside the face's edges, while the points below lie on the same plane but beyond an
        // edge, the first by 0.3.
        EXPECT_TRUE(near(pixel_at(image, view, {0.4f, 0.4f, -0.5f}), rgba(kRed)));
        for (glm::vec3 outside :
             {glm::vec3(0.8f, 0, -0.5f), glm::vec3(0, -0.8f, -0.5f), glm::vec3(-0.8f, 0.6f, -0.5f)})
            EXPECT_TRUE(near(pixel_at(image, view, outside), rgba(kSky)));
        EXPECT_TRUE(near(pixel(image, 0, 0), rgba(kSky)));
        EXPECT_TRUE(near(pixel(image, kWidth - 1, kHeight - 1), rgba(kSky)));
    }
}

TEST_F(GlBackend, SkyGoesFromHorizonToZenith) {
    engine::FrameLighting sky = flat_lighting();
    sky.sky_horizon_color = {0.9f, 0.8f, 0.7f, 1};
    sky.sky_zenith_color = {0.1f, 0.3f, 0.9f, 1};
    struct Case {
        const char* name;
        glm::vec3 target;
        glm::vec3 up;
        Color centre;
    };
    // Looking straight up needs another up vector: (0, 1, 0) would be parallel to the view
    // direction and leave the camera without a sideways axis.
    const Case cases[] = {
        {"level", {0, 0, 1}, {0, 1, 0}, sky.sky_horizon_color},
        {"straight up", {0, 1, 0}, {0, 0, 1}, sky.sky_zenith_color},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = look_at({0, 0, 0}, c.target, c.up);
        view.lighting = sky;
        const auto image = render(view, {});
        EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 2), rgba(c.centre), 0.03f));
    }
    auto level = look_at({0, 0, 0}, {0, 0, 1});
    level.lighting = sky;
    const auto image = render(level, {});
    // Looking level, the top of the picture is higher in the sky.
    EXPECT_LT(pixel(image, kWidth / 2, 0).r, pixel(image, kWidth / 2, kHeight / 2).r - 0.1f);
    // The margins differ because the colours do: from horizon to zenith red falls by 0.8 (0.9 to
    // 0.1), but blue rises by only 0.2 (0.7 to 0.9).
    EXPECT_GT(pixel(image, kWidth / 2, 0).b, pixel(image, kWidth / 2, kHeight / 2).b + 0.05f);
}

// A closed cube and an open sheet (a roof) both cast, and neither shadows
// its own sunlit top.
TEST_F(GlBackend, CastersShadowThePlaneOnlyWithShadowsOn) {
    auto ground = paint({0.8f, 0.8f, 0.8f, 1});
    auto box = paint({0.5f, 0.5f, 0.9f, 1});
    auto view = look_at({0, 8, -6}, {0, 0, 0});
    // The sun moves a shadow 1 along +X for every 2 of height. The cube's upper right edge, at x =
    // 0.5 and height 1.5, therefore lands at 0.5 + 0.75 = 1.25.
    view.lighting.sun_direction = glm::normalize(glm::vec3(1, -2, 0));
    view.lighting.sun_intensity = 1;
    view.lighting.ambient_color = {0.3f, 0.3f, 0.3f, 1};
    struct Caster {
        const char* name;
        engine::MeshDraw draw;
        glm::vec3 top;
    };
    // Each throws its shadow over x = 0..1.25 of the ground.
    const Caster casters[] = {
        {"cube", draw("cube", box.get(), {0, 1, 0}), {0, 1.5f, 0}},
        {"roof", draw("plane", box.get(), {0, 2, 0}, glm::vec3(0.2f)), {-0.5f, 2, 0}},
    };
    // Followed back towards the sun, the ray from x = 1 is at x = 0.5 at height 1, where it enters
    // the cube, and at x = 0 at height 2, the middle of the roof. The one from the lit point runs
    // off towards -X and meets neither.
    const glm::vec3 shadowed{1.0f, 0, 0};
    const glm::vec3 lit{-3, 0, 2};
    struct Case {
        int quality;
        float distance;  // the scene's shadow distance
        bool shadows;
    };
    for (const Caster& caster : casters) {
        const std::vector<engine::MeshDraw> scene = {draw("plane", ground.get(), {0, 0, 0}),
                                                     caster.draw};
        // The reference colour of the caster's top is taken with shadows off. The distance of 0
        // has to do that, because the quality level may still be the one the previous caster ended
        // with. The last case below checks that 0 turns shadows off even at level 3.
        view.lighting.shadow_distance = 0;
        const glm::vec4 top_unshadowed = pixel_at(render(view, scene), view, caster.top);
        // Levels 3 and up have shadows on every rasteriser.
        for (const Case c : {Case{0, 80, false}, Case{3, 80, true}, Case{4, 80, true},
                             Case{5, 80, true}, Case{3, 0, false}}) {
            SCOPED_TRACE(std::string(caster.name) + ", quality " + std::to_string(c.quality) +
                         ", distance " + std::to_string(c.distance));
            backend_->set_quality_level(c.quality);
            view.lighting.shadow_distance = c.distance;
            const auto image = render(view, scene);
            const float dark = pixel_at(image, view, shadowed).r;
            const float bright = pixel_at(image, view, lit).r;
            // A caster that shadowed itself would come out darker here than in its reference
            // picture, so this is checked with shadows on as well as off.
            EXPECT_TRUE(near(pixel_at(image, view, caster.top), top_unshadowed));
            if (c.shadows) {
                EXPECT_LT(dark, bright - 0.2f);
            } else {
                EXPECT_NEAR(dark, bright, 0.01f);
            }
        }
    }
}

TEST_F(GlBackend, FarObjectsFadeIntoTheFog) {
    auto red = paint(kRed);
    const Color fog{0.9f, 0.2f, 0.6f, 1};
    struct Case {
        float distance;
        Color expected;
    };
    // One cube stands before the fog starts at 10 and must keep its colour, the other beyond its
    // end at 50 and must be all fog.
    for (const Case c : {Case{5, kRed}, Case{120, fog}}) {
        SCOPED_TRACE("at " + std::to_string(c.distance) + " m");
        auto view = look_at({0, 0, 0}, {0, 0, 1});
        view.lighting.fog_color = fog;
        view.lighting.fog_start = 10;
        view.lighting.fog_end = 50;
        // The cube grows with the distance and so looks equally big in both cases. Its centre is
        // pushed back by half its size to put the front face at the distance itself: at 120 the
        // size is 30 and the centre 135.
        const float size = c.distance / 4;
        const auto image =
            render(view, {draw("cube", red.get(), {0, 0, c.distance + size / 2}, glm::vec3(size))});
        EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 2), rgba(c.expected)));
    }
}

// The 3D view is skipped under a full-screen opaque picture, and only then:
// a see-through colour or texture lets the red cube show through, and a
// pixel left uncovered shows the view's sky (green, unlike any frame before).
TEST_F(GlBackend, OnlyAFullScreenOpaquePictureHidesTheView) {
    ScratchDir dir;
    auto opaque = engine::Texture::load_file(write_checker(dir.path() / "checker.png"));
    // One white pixel at about half alpha. It is drawn with a tint alpha of 1, so only the
    // texture's own content tells that the picture is see-through.
    const unsigned char see_through_px[] = {255, 255, 255, 128};
    const fs::path see_through_file = dir.path() / "glass.png";
    stbi_write_png(see_through_file.c_str(), 1, 1, 4, see_through_px, 4);
    auto see_through = engine::Texture::load_file(see_through_file);
    ASSERT_TRUE(opaque && see_through);
    auto red = paint(kRed);
    const engine::Rect screen{0, 0, kWidth, kHeight};
    struct Case {
        const char* name;
        engine::Rect rect;
        const engine::Texture* texture;
        float alpha;
        bool cube_shows;
    };
    const Case cases[] = {
        {"opaque colour", screen, nullptr, 1, false},
        {"opaque texture", screen, opaque.get(), 1, false},
        {"half-transparent colour", screen, nullptr, 0.5f, true},
        {"see-through texture", screen, see_through.get(), 1, true},
        {"a pixel short", {0, 0, kWidth - 1, kHeight}, nullptr, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = look_at({0, 0, -4}, {0, 0, 0});
        const bool short_of_edge = c.rect.width < kWidth;
        // Sets both sky colours, so that the uncovered column is green whichever way the view
        // looks.
        if (short_of_edge)
            view.lighting.sky_horizon_color = view.lighting.sky_zenith_color = {0, 1, 0, 1};
        backend_->begin_frame(view);
        backend_->draw_mesh(draw("cube", red.get(), {0, 0, 0}));
        // The tint keeps red low: 0.2 at most where the picture is opaque.
        backend_->draw_ui_image({c.rect, c.texture, {0.2f, 0.4f, 0.6f, c.alpha}});
        backend_->end_frame();
        const auto& image = backend_->read_pixels();
        const glm::vec4 middle = pixel(image, kWidth / 2, kHeight / 2);
        // Half of the tint's red over the full red of the cube gives 0.5 * 0.2 + 0.5 * 1 = 0.6,
        // above the first limit. An opaque picture has at most 0.2, below the second.
        if (c.cube_shows) {
            EXPECT_GT(middle.r, 0.5f);
        } else {
            EXPECT_LT(middle.r, 0.3f);
        }
        // The short rectangle covers the columns up to kWidth - 2, so the last column is the one
        // that must show the sky.
        if (short_of_edge) {
            EXPECT_TRUE(near(pixel(image, kWidth - 1, kHeight / 2), {0, 1, 0, 1}));
        }
    }
}

TEST_F(GlBackend, TextureOffsetAndTilingMoveTheChecker) {
    ScratchDir dir;
    auto texture = engine::Texture::load_file(write_checker(dir.path() / "checker.png"));
    ASSERT_TRUE(texture);
    auto material = paint({1, 1, 1, 1});
    material->set_main_texture(texture.get());
    const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    struct Case {
        glm::vec2 tiling;
        glm::vec2 offset;
        glm::vec2 uv;  // where on the quad the pixel is read
        glm::vec4 expected;
    };
    // The texture is read at uv * tiling + offset, and whole numbers wrap round. With tiling (2,
    // 2), (0.625, 0.875) becomes (1.25, 1.75), which wraps to (0.25, 0.75), the red texel. The
    // last case fixes the order: 0.125 * 2 + 0.5 = 0.75 is white, while adding the offset first
    // would give 1.25 and blue. All points land on texel centres, where filtering mixes in least
    // of the neighbours.
    const Case cases[] = {
        {{1, 1}, {0, 0}, {0.25f, 0.25f}, blue},   {{1, 1}, {0, 0}, {0.75f, 0.75f}, green},
        {{1, 1}, {0, 0}, {0.25f, 0.75f}, red},    {{1, 1}, {0.5f, 0}, {0.25f, 0.25f}, white},
        {{1, 1}, {0, 0.5f}, {0.25f, 0.25f}, red}, {{2, 2}, {0, 0}, {0.375f, 0.125f}, white},
        {{2, 2}, {0, 0}, {0.625f, 0.875f}, red},  {{2, 1}, {0.5f, 0}, {0.125f, 0.25f}, white},
    };
    // The quad faces a camera looking along +Z, texture upright: u grows to
    // the right (+X), v upwards.
    const auto view = look_at({0, 0, -1.2f}, {0, 0, 0});
    backend_->prepare();
    for (const auto& c : cases) {
        SCOPED_TRACE("tiling " + std::to_string(c.tiling.x) + "," + std::to_string(c.tiling.y) +
                     " offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        // The same material is changed between frames, so its tiling and offset must take effect
        // at the next draw and not stay as first seen.
        material->set_texture_tiling(c.tiling);
        material->set_texture_offset(c.offset);
        const auto image = render(view, {draw("quad", material.get(), {0, 0, 0})});
        // The quad is 1 wide and centred on the origin, so taking 0.5 from a uv gives the place on
        // it.
        EXPECT_TRUE(
            near(pixel_at(image, view, {c.uv.x - 0.5f, c.uv.y - 0.5f, 0}), c.expected, 0.12f));
    }
}

TEST_F(GlBackend, TranslucentColoursBlendFarToNear) {
    auto red = paint(kRed);
    auto blue = paint({0, 0, 1, 0.5f});
    auto green = paint({0, 1, 0, 0.5f});
    const auto view = look_at({0, 0, -3}, {0, 0, 0});
    // Submitted near one first: the backend must still lay the far one down first.
    const auto image =
        render(view, {draw("quad", green.get(), {0, 0, -1}), draw("cube", red.get(), {0, 0, 2}),
                      draw("quad", blue.get(), {0, 0, 0})});
    // Red under half blue gives (0.5, 0, 0.5), and half green over that gives (0.25, 0.5, 0.25).
    // With the two quads swapped the result would be (0.25, 0.25, 0.5), so this pixel shows the
    // order.
    EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 2), {0.25f, 0.5f, 0.25f, 1}, 0.03f));

    // Behind an opaque cube a translucent quad does not show.
    const auto hidden =
        render(view, {draw("quad", green.get(), {0, 0, 3}), draw("cube", red.get(), {0, 0, 0})});
    // The quad was submitted before the cube, so the result must come from depth and not from the
    // order of the calls.
    EXPECT_TRUE(near(pixel(hidden, kWidth / 2, kHeight / 2), rgba(kRed)));
}

TEST_F(GlBackend, UnknownMeshIsSkippedWithOneError) {
    engine::LogCapture log;
    auto red = paint(kRed);
    const auto view = look_at({0, 0, -4}, {0, 0, 0});
    engine::GlImage image;
    // Three frames, because the error must come once for the mesh and not once per frame. The cube
    // comes after the unknown mesh, so it also shows that the rest of the frame is still drawn.
    for (int frame = 0; frame < 3; ++frame)
        image = render(
            view, {draw("no_such_mesh", red.get(), {0, 0, 0}), draw("cube", red.get(), {0, 0, 0})});
    int errors = 0;
    for (const auto& text : log.texts(engine::LogLevel::Error))
        errors += text.find("no_such_mesh") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 2), rgba(kRed)));
}

// When a scene loads, the textures its objects use are read (through a
// renderer's material or straight from a picture's sprite), and only those:
// the content folder's other images are never decoded. A texture the scene
// did not name is uploaded when first drawn, with a single warning.
TEST_F(GlBackend, OnlyTheTexturesTheSceneUsesAreReadWhenItLoads) {
    ScratchDir dir;
    for (const char* name : {"tiles", "badge", "later"})
        write_checker(dir.path() / "textures" / (std::string(name) + ".png"));
    // Reading these would be heard: one is no image, the other claims 1 GB.
    std::ofstream(dir.path() / "textures" / "unused.png") << "not an image";
    gametest::write_png_header(dir.path() / "textures" / "huge.png", 16000, 16000);
    // The roots and loaders have to be in place before the first load by name below.
    engine::Resources::set_roots({dir.path()});
    engine::Resources::install_loaders();
    auto floor = paint({1, 1, 1, 1});
    floor->set_main_texture(engine::Resources::load<engine::Texture>("tiles"));
    auto later = paint({1, 1, 1, 1});
    later->set_main_texture(engine::Resources::load<engine::Texture>("later"));
    engine::Texture* badge = engine::Resources::load<engine::Texture>("badge");
    ASSERT_TRUE(floor->main_texture() && later->main_texture() && badge);
    engine::World world;
    world.create_object("Floor")->add_component<engine::MeshRenderer>()->set_shared_material(
        floor.get());
    world.create_object("Badge")->add_component<engine::Image>()->set_sprite(badge);

    // The capture starts after the loads, so the lines it holds come from prepare and from
    // drawing.
    engine::LogCapture log;
    backend_->prepare(&world);
    // Silence here also covers "later": it is loaded and has a material, but no object in the
    // world uses it, and prepare says nothing about it.
    EXPECT_TRUE(log.lines().empty());
    const auto view = look_at({0, 0, -1.2f}, {0, 0, 0});
    engine::GlImage image;
    // "later" is drawn in two frames: the first may warn, the second must not, which is why the
    // log ends with exactly one line.
    for (const auto* m : {floor.get(), later.get(), later.get()}) {
        backend_->begin_frame(view);
        backend_->draw_mesh(draw("quad", m, {0, 0, 0}));
        backend_->draw_ui_image({{0, 0, 10, 10}, badge, {1, 1, 1, 1}});
        backend_->end_frame();
        image = backend_->read_pixels();
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "\"later\" was not prepared"));
    // The picture is from the last frame, so it shows "later". The point is uv (0.25, 0.25) on the
    // quad, the checker's blue texel, which proves that the late upload brought the real content.
    EXPECT_TRUE(near(pixel_at(image, view, {-0.25f, -0.25f, 0}), {0, 0, 1, 1}, 0.12f));
    // The library and the roots outlive this test, but the folder does not. Without the reset a
    // later test could meet these textures or search a deleted folder.
    engine::AssetLibrary::instance().clear();
    engine::Resources::set_roots({});
}

// A square facing the camera on both sides, from x0 to x1 (OBJ space).
void write_square(const fs::path& file, float x0, float x1) {
    fs::create_directories(file.parent_path());
    std::ofstream obj(file);
    // OBJ counts vertices from 1. The last two faces repeat the first two with the opposite
    // winding, so the square is seen from both sides, even after the loader's mirroring turns the
    // winding round.
    obj << "v " << x0 << " -0.5 0\nv " << x1 << " -0.5 0\nv " << x1 << " 0.5 0\nv " << x0
        << " 0.5 0\nf 1 2 3\nf 1 3 4\nf 3 2 1\nf 4 3 1\n";
}

// A mesh read again from other content is uploaded again, wherever the
// library happens to keep the new data.
TEST_F(GlBackend, ReloadedMeshReplacesTheOldOne) {
    // Two folders let both squares have the same file name, so the mesh is called "sign" in both
    // pictures and only its content differs.
    ScratchDir first;
    ScratchDir second;
    // The loader mirrors OBJ's x: the first square lands at x = +1, the second at -1.
    write_square(first.path() / "meshes" / "sign.obj", -1.5f, -0.5f);
    write_square(second.path() / "meshes" / "sign.obj", 0.5f, 1.5f);
    auto red = paint(kRed);
    const auto view = look_at({0, 0, -4}, {0, 0, 0});
    const glm::vec3 left{-1, 0, 0};
    const glm::vec3 right{1, 0, 0};
    engine::MeshLibrary& library = engine::MeshLibrary::instance();
    library.set_roots({first.path()});
    backend_->prepare();
    auto image = render(view, {draw("sign", red.get(), {0, 0, 0})});
    EXPECT_TRUE(near(pixel_at(image, view, right), rgba(kRed)));
    EXPECT_TRUE(near(pixel_at(image, view, left), rgba(kSky)));
    library.set_roots({second.path()});
    // The new roots are followed by another prepare before drawing. The two checks after it go
    // together: red on the left shows the new square, sky on the right shows that the old one is
    // gone.
    backend_->prepare();
    image = render(view, {draw("sign", red.get(), {0, 0, 0})});
    EXPECT_TRUE(near(pixel_at(image, view, left), rgba(kRed)));
    EXPECT_TRUE(near(pixel_at(image, view, right), rgba(kSky)));
    library.set_roots({});
}

TEST_F(GlBackend, NewViewportSizeResizesThePicture) {
    auto red = paint(kRed);
    // Draws once at the fixture's usual size first, so that the next frame has to change a picture
    // that already exists.
    render(look_at({0, 0, -4}, {0, 0, 0}), {draw("cube", red.get(), {0, 0, 0})});
    const auto small = look_at({0, 0, -4}, {0, 0, 0}, {0, 1, 0}, {100, 50});
    const auto image = render(small, {draw("cube", red.get(), {0, 0, 0})});
    ASSERT_EQ(image.width, 100);
    ASSERT_EQ(image.height, 50);
    ASSERT_EQ(image.rgba.size(), 100u * 50u * 4u);
    EXPECT_TRUE(near(pixel(image, 50, 25), rgba(kRed)));
    EXPECT_TRUE(near(pixel(image, 2, 2), rgba(kSky)));
}

TEST_F(GlBackend, ScreenshotPngHoldsTheFrameTopRowFirst) {
    auto red = paint(kRed);
    // The cube sits in the top half of the picture only.
    const auto view = look_at({0, -1.2f, -4}, {0, -1.2f, 0});
    const auto image = render(view, {draw("cube", red.get(), {0, 0, 0})});
    ScratchDir dir;
    std::string why;
    ASSERT_TRUE(engine::write_png(image, dir.path() / "shot.png", &why)) << why;
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, so the buffer is w * h * 4 bytes, and channels
    // receives the file's own count. The pixels are copied out before the checks so that the
    // buffer can be freed at once.
    unsigned char* back = stbi_load((dir.path() / "shot.png").c_str(), &w, &h, &channels, 4);
    ASSERT_TRUE(back);
    const std::vector<uint8_t> loaded(back, back + static_cast<size_t>(w * h * 4));
    stbi_image_free(back);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // PNG loses nothing, so the bytes must match exactly, with no tolerance. Rows written upside
    // down would fail here, as the cube fills only one half.
    EXPECT_EQ(loaded, image.rgba);
    EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 4), rgba(kRed)));
    EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight * 7 / 8), rgba(kSky)));

    // Two ways to fail: an image without pixels, and a folder that does not exist, which the
    // writer does not create. The reason for the second must name the path.
    EXPECT_FALSE(engine::write_png(engine::GlImage{}, dir.path() / "empty.png", &why));
    EXPECT_FALSE(engine::write_png(image, dir.path() / "missing" / "shot.png", &why));
    EXPECT_NE(why.find("missing"), std::string::npos);
}

TEST_F(GlBackend, QualityOutOfRangeIsClampedWithAWarning) {
    engine::LogCapture log;
    backend_->set_quality_level(9);
    EXPECT_EQ(backend_->quality_level(), 5);
    backend_->set_quality_level(-1);
    EXPECT_EQ(backend_->quality_level(), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
    // These describe level 0, the one left by the call with -1: no shadow map and no
    // multisampling.
    EXPECT_EQ(backend_->quality().shadow_map_size, 0);
    EXPECT_EQ(backend_->quality().msaa_samples, 0);
}

}  // namespace
