// What content leans on besides its own files: textures, meshes and the
// bounds on every file. A broken picture costs only that picture at run
// time, and the content check names every broken asset.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "content_test_support.h"
#include "engine/content/content_json.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/resources.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "tests/support/image_files.h"

namespace {

using content_test::ContentTest;
using content_test::write_file;

class ContentAssetsTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        engine::class_of<engine::MeshRenderer>();
        engine::class_of<engine::Image>();
        engine::AssetLibrary::instance().clear();
        engine::Resources::set_roots({extra(), shipped()});
        engine::Resources::install_loaders();
    }
    void TearDown() override {
        engine::AssetLibrary::instance().clear();
        engine::Resources::set_roots({});
        ContentTest::TearDown();
    }

    static void write_good_png(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        const unsigned char px[] = {255, 0, 0, 255};
        stbi_write_png(file.c_str(), 1, 1, 4, px, 4);
    }
    std::string texture_file(const std::string& name) const {
        return shown(shipped() / "textures" / (name + ".png"));
    }
};

// The paint, and the picture over the hood, draw without the texture whose
// file does not read: the scene loads, and the file is named once.
TEST_F(ContentAssetsTest, AnUnreadableTextureCostsTheSceneOnlyThatPicture) {
    write_file(shipped() / "textures" / "cracked.png", "not an image");
    gametest::write_png_header(shipped() / "textures" / "huge.png", 16000, 16000);
    write_file(shipped() / "materials" / "Paint.json",
               R"({"color": [1, 0, 0, 1], "main_texture": "cracked"})");
    write_file(shipped() / "materials" / "Trim.json", R"({"main_texture": "huge"})");
    write_scene(extra(), "Garage", R"({"objects": [
      {"name": "Car", "components": [
        {"type": "MeshRenderer", "fields": {"materials": ["Paint", "Trim", "Paint"]}}]},
      {"name": "Hood", "components": [{"type": "Image", "fields": {"sprite": "cracked"}}]}]})");

    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene = loader()->build_scene("Garage");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, texture_file("cracked")));
    EXPECT_TRUE(log.has(engine::LogLevel::Warning, "16000 x 16000"));
    const auto* renderer = scene->find_path("/Car")->get_component<engine::MeshRenderer>();
    ASSERT_EQ(renderer->materials().size(), 3u);
    EXPECT_EQ(renderer->materials()[0]->color(), (engine::Color{1, 0, 0, 1}));
    for (const engine::Material* m : renderer->materials()) EXPECT_FALSE(m->main_texture());
    EXPECT_FALSE(scene->find_path("/Hood")->get_component<engine::Image>()->sprite());
}

// A texture that simply is not there is still a mistake in the content.
TEST_F(ContentAssetsTest, AMissingTextureStillRefusesTheScene) {
    write_scene(extra(), "Garage", R"({"objects": [
      {"name": "Hood", "components": [{"type": "Image", "fields": {"sprite": "nowhere"}}]}]})");
    engine::LogCapture log;
    EXPECT_EQ(loader()->build_scene("Garage"), nullptr);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, "unknown texture \"nowhere\""));
}

// Scene, prefab and build files over the bound are refused before they are
// read, as a save is: a 100 MB scene does not load.
TEST_F(ContentAssetsTest, ContentFilesOverTheBoundAreRefusedUnread) {
    const uintmax_t over = engine::kMaxContentFileBytes + 1;
    gametest::write_sparse_file(extra() / "scenes" / "Vast.json", over);
    gametest::write_sparse_file(extra() / "prefabs" / "vast.json", over);
    write_scene(extra(), "Uses Vast", R"({"objects": [{"prefab": "vast", "name": "V"}]})");
    const std::string too_large = " is larger than the 16 MB a content file may take";
    engine::LogCapture log;
    EXPECT_EQ(loader()->build_scene("Vast"), nullptr);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, scene_file("Vast") + too_large));
    EXPECT_EQ(loader()->build_scene("Uses Vast"), nullptr);
    EXPECT_TRUE(log.has(engine::LogLevel::Error, prefab_file("vast") + too_large));
    const std::vector<std::string> errors = loader()->validate_all();
    EXPECT_NE(std::find(errors.begin(), errors.end(), scene_file("Vast") + too_large),
              errors.end());
}

// The check reads every mesh and image as the game would and follows every
// mesh name a renderer writes, in the file that writes it.
TEST_F(ContentAssetsTest, ValidateAllChecksMeshesAndTextures) {
    write_file(shipped() / "meshes" / "good.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    write_file(shipped() / "meshes" / "torn.obj", "v 0 0 0\nf 1 2 3\n");
    gametest::write_sparse_file(shipped() / "meshes" / "vast.obj",
                                engine::MeshLibrary::kMaxObjBytes + 1);
    write_good_png(shipped() / "textures" / "fine.png");
    write_file(shipped() / "textures" / "cracked.png", "not an image");
    gametest::write_png_header(shipped() / "textures" / "huge.png", 16000, 16000);
    // The header reads; the pixels do not.
    gametest::write_png_header(shipped() / "textures" / "cut.png", 4, 4);
    write_prefab(extra(), "sign", R"({"name": "Sign", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "../sign"}}]})");
    write_scene(extra(), "Yard", R"({"objects": [
      {"name": "Cube", "components": [{"type": "MeshRenderer"}]},
      {"name": "Good", "components": [{"type": "MeshRenderer", "fields": {"mesh": "good"}}]},
      {"name": "Torn", "components": [{"type": "MeshRenderer", "fields": {"mesh": "torn"}}]},
      {"name": "Gone", "components": [{"type": "MeshRenderer", "fields": {"mesh": "gone"}}]},
      {"prefab": "sign", "name": "Sign"}]})");
    const auto mesh = [&](const std::string& name) {
        return shipped() / "meshes" / (name + ".obj");
    };
    engine::LogCapture log;
    EXPECT_EQ(
        loader()->validate_all(),
        (std::vector<std::string>{
            scene_file("Yard") +
                ": /Gone#MeshRenderer.mesh: no mesh \"gone\": it is not built in and no content "
                "folder has meshes/gone.obj",
            prefab_file("sign") +
                ": /#MeshRenderer.mesh: the mesh \"../sign\" is not a plain file name in meshes/",
            "mesh \"torn\" (" + mesh("torn").string() +
                "): a face uses vertex 2, which the file does not have",
            "mesh \"vast\" (" + mesh("vast").string() +
                "): the file is larger than the 16 MB a mesh may take",
            "texture " + texture_file("cracked") +
                " cannot be read as an image (unknown image type)",
            "texture " + texture_file("cut") + " cannot be read as an image",
            "texture " + texture_file("huge") +
                " is 16000 x 16000 pixels, more than 4096 on a side",
        }));
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
