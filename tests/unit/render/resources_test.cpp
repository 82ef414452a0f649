/*
 * Covers the way from a picture or JSON file on disk to a named asset: single files through
 * `load_file`, and names through `Resources::load`, which looks in the root folders and hands out
 * the same object when asked again. The asset library and the roots are shared by the whole
 * process. So a test that loads by name first clears the library, then sets its roots and installs
 * the loaders, and clears the library again at its end.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/image_file.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "render_test_files.h"
#include "tests/support/image_files.h"

namespace {

using render_test::TempDir;

TEST(Texture, ReadsSizeFromPngAndJpegHeaders) {
    TempDir dir;
    // Neither picture is square, so a swapped width and height would show.
    render_test::write_png(dir.path() / "flag.png", 4, 3);
    render_test::write_jpg(dir.path() / "sky.jpg", 5, 2);
    auto flag = engine::Texture::load_file(dir.path() / "flag.png");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->name(), "flag");
    EXPECT_EQ(flag->width(), 4);
    EXPECT_EQ(flag->height(), 3);
    auto sky = engine::Texture::load_file(dir.path() / "sky.jpg");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->width(), 5);
    EXPECT_EQ(sky->height(), 2);
}

// A file that is no picture, or a picture too large to hold, is refused with
// one warning naming it, before its pixels cost anything.
TEST(Texture, RefusesWhatItCannotOrShouldNotDecode) {
    TempDir dir;
    render_test::write_text(dir.path() / "garbage.png", "\x89PNG but not really");
    // The side limit is inclusive and holds for each side alone: 2 x 4097 is refused for its
    // height, while 4096 x 4096 loads at the end of the test. `heavy.png` is one byte over the
    // bound on file size.
    gametest::write_png_header(dir.path() / "huge.png", 16000, 16000);
    gametest::write_png_header(dir.path() / "tall.png", 2, 4097);
    gametest::write_png_header(dir.path() / "largest.png", 4096, 4096);
    gametest::write_sparse_file(dir.path() / "heavy.png", engine::ImageFile::kMaxBytes + 1);
    const std::pair<const char*, const char*> refused[] = {
        {"garbage.png", "cannot be read as an image"},
        {"missing.png", "is missing"},
        {"huge.png", "is 16000 x 16000 pixels, more than 4096 on a side"},
        {"tall.png", "is 2 x 4097 pixels"},
        {"heavy.png", "is larger than the 16 MB an image may take"},
    };
    for (const auto& [file, why] : refused) {
        SCOPED_TRACE(file);
        engine::LogCapture log;
        EXPECT_FALSE(engine::Texture::load_file(dir.path() / file));
        // Lines of every level count here, so a refusal logs its warning and nothing else, not
        // even an error.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.has(engine::LogLevel::Warning, (dir.path() / file).string() + " " + why));
    }
    auto largest = engine::Texture::load_file(dir.path() / "largest.png");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->width(), 4096);
}

// A material over an unreadable texture still loads, untextured: one warning
// for the texture however many materials name it, and no error.
TEST(Resources, AnUnreadableTextureLeavesItsMaterialsUntextured) {
    TempDir root;
    render_test::write_text(root.path() / "textures" / "cracked.png", "not an image");
    for (const char* name : {"Hood", "Door"})
        render_test::write_text(root.path() / "materials" / (std::string(name) + ".json"),
                                R"({"color": [0, 0, 1, 1], "main_texture": "cracked"})");
    engine::AssetLibrary::instance().clear();
    engine::Resources::set_roots({root.path()});
    engine::Resources::install_loaders();
    engine::LogCapture log;
    for (const char* name : {"Hood", "Door"}) {
        const engine::Material* m = engine::Resources::load<engine::Material>(name);
        ASSERT_TRUE(m) << name;
        EXPECT_FALSE(m->main_texture());
        EXPECT_EQ(m->color(), (engine::Color{0, 0, 1, 1}));
    }
    // This is the third request for the same texture, after the two materials. The log still holds
    // one line, so a failed read is reported the first time and not again.
    EXPECT_FALSE(engine::Resources::load<engine::Texture>("cracked"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "cracked.png"));
    engine::AssetLibrary::instance().clear();
    engine::Resources::set_roots({});
}

// Material files are bounded like every content file.
TEST(Resources, RefusesAMaterialFileTooLargeToBeOne) {
    TempDir root;
    gametest::write_sparse_file(root.path() / "materials" / "Huge.json",
                                engine::Material::kMaxFileBytes + 1);
    engine::LogCapture log;
    // An empty lookup is enough, because the file is refused for its size before a texture name
    // matters.
    EXPECT_FALSE(engine::Material::load_file(root.path() / "materials" / "Huge.json", {}));
    EXPECT_TRUE(
        log.has(engine::LogLevel::Error, "is larger than the 64 KB a material file may take"));
}

TEST(Resources, LoadsFromTheRootsInOrder) {
    TempDir fixtures, shipped;
    render_test::write_png(fixtures.path() / "textures" / "road.png", 8, 8);
    render_test::write_png(shipped.path() / "textures" / "road.png", 16, 16);
    render_test::write_jpg(shipped.path() / "textures" / "grass.jpg", 2, 2);
    render_test::write_text(shipped.path() / "materials" / "Road.json",
                            R"({"main_texture": "road"})");
    render_test::write_text(shipped.path() / "materials" / "Broken.json",
                            R"({"main_texture": "tarmac"})");
    engine::AssetLibrary::instance().clear();
    // The order decides: both roots have a `road.png`, and the width of 8 below shows that the
    // first root's was taken. `grass` exists in the second root alone and is found there.
    engine::Resources::set_roots({fixtures.path(), shipped.path()});
    engine::Resources::install_loaders();

    engine::Texture* road = engine::Resources::load<engine::Texture>("road");
    ASSERT_TRUE(road);
    EXPECT_EQ(road->width(), 8);
    ASSERT_TRUE(engine::Resources::load<engine::Texture>("grass"));
    engine::Material* material = engine::Resources::load<engine::Material>("Road");
    ASSERT_TRUE(material);
    // The material comes from the second root, yet its texture is the very object already loaded
    // from the first. Loading "Road" again returns the same material too.
    EXPECT_EQ(material->main_texture(), road);
    EXPECT_EQ(engine::Resources::load<engine::Material>("Road"), material);

    engine::LogCapture log;
    // A name that no root has gives null without an error. A material that names an unknown
    // texture is an error, unlike one whose texture file exists but does not read.
    EXPECT_FALSE(engine::Resources::load<engine::Material>("Missing"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(engine::Resources::load<engine::Material>("Broken"));
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "tarmac"));
    // A texture asked for as a material is not handed out as one.
    EXPECT_FALSE(engine::Resources::load<engine::Material>("road"));
    engine::AssetLibrary::instance().clear();
}

TEST(Resources, RefusesNamesThatAreNotPlainFileNames) {
    TempDir root;
    render_test::write_png(root.path() / "secret.png", 2, 2);
    engine::AssetLibrary::instance().clear();
    // The root is a `content` folder beside the image, so "../../secret", counted from
    // `content/textures`, would point at `secret.png`. Unlike a missing name, a name of this kind
    // logs an error, and the capture inside the loop counts it for each name separately.
    engine::Resources::set_roots({root.path() / "content"});
    engine::Resources::install_loaders();
    for (const char* name : {"../../secret", "/etc/passwd", "..", ""}) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::Resources::load<engine::Texture>(name)) << name;
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << name;
    }
    engine::AssetLibrary::instance().clear();
}

}  // namespace
