/*
 * Writes images and JSON materials into temporary folders and loads them through Texture and
 * Resources, checking sizes, search order, sharing of loaded objects and logged errors. The
 * Resources tests work on process-wide state, so each clears the AssetLibrary singleton, sets the
 * roots and installs the loaders before its first load. Each clears the library again at its end,
 * while its folders still exist.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "render_test_files.h"

namespace {

using render_test::TempDir;

TEST(Texture, ReadsSizeFromPngAndJpegHeaders) {
    TempDir dir;
    // Width and height differ in both images, so a reader that swaps them fails.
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

    // Begins with the first four bytes of the PNG signature, so a check of those alone would
    // accept it.
    render_test::write_text(dir.path() / "garbage.png", "\x89PNG but not really");
    // A new capture per file keeps the counts apart: one error each, naming the full path.
    for (const char* bad : {"garbage.png", "missing.png"}) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::Texture::load_file(dir.path() / bad));
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.has(engine::LogLevel::Error, (dir.path() / bad).string()));
    }
}

TEST(Resources, LoadsFromTheRootsInOrder) {
    TempDir fixtures, shipped;
    // The same name in both roots with different sizes: a width of 8 below means the first root
    // won, 16 would mean the second. The grass texture is only in the second root, so finding it
    // shows the search goes on.
    render_test::write_png(fixtures.path() / "textures" / "road.png", 8, 8);
    render_test::write_png(shipped.path() / "textures" / "road.png", 16, 16);
    render_test::write_jpg(shipped.path() / "textures" / "grass.jpg", 2, 2);
    render_test::write_text(shipped.path() / "materials" / "Road.json",
                            R"({"main_texture": "road"})");
    render_test::write_text(shipped.path() / "materials" / "Broken.json",
                            R"({"main_texture": "tarmac"})");
    engine::AssetLibrary::instance().clear();
    engine::Resources::set_roots({fixtures.path(), shipped.path()});
    engine::Resources::install_loaders();

    engine::Texture* road = engine::Resources::load<engine::Texture>("road");
    ASSERT_TRUE(road);
    EXPECT_EQ(road->width(), 8);
    ASSERT_TRUE(engine::Resources::load<engine::Texture>("grass"));
    engine::Material* material = engine::Resources::load<engine::Material>("Road");
    ASSERT_TRUE(material);
    // Compares pointers: the material refers to the texture already loaded, not to a second copy,
    // and loading it again gives the same object.
    EXPECT_EQ(material->main_texture(), road);
    EXPECT_EQ(engine::Resources::load<engine::Material>("Road"), material);

    engine::LogCapture log;
    // An absent material gives null without an error, whereas one that names an absent texture
    // fails with an error. The zero count therefore has to be checked before "Broken" is loaded.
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
    // Placed so that climbing two levels from content/textures leads to it:
    // content/textures/../../secret.png comes down to secret.png in the root.
    render_test::write_png(root.path() / "secret.png", 2, 2);
    engine::AssetLibrary::instance().clear();
    engine::Resources::set_roots({root.path() / "content"});
    engine::Resources::install_loaders();
    for (const char* name : {"../../secret", "/etc/passwd", "..", ""}) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::Resources::load<engine::Texture>(name)) << name;
        // Unlike the missing material in the test above, a refused name logs an error, exactly
        // one.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << name;
    }
    engine::AssetLibrary::instance().clear();
}

}  // namespace
